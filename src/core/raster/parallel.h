#pragma once
// Splitting the row loops of large raster jobs over a few threads. Every band runs the same
// arithmetic as a single-threaded run, so the pixels are identical whatever the thread count.

#include <functional>

namespace tessello {

// Threads a large job may use, the caller's included; at least 1. Starts at the machine's core
// count, at most 4.
int RasterThreads();
void SetRasterThreads(int threads);

// Calls body(from, to) over contiguous bands covering rows [0, rows). Jobs below about a million
// pixels of work run as one band on the calling thread.
void ForEachBand(int rows, double work, const std::function<void(int from, int to)>& body);

}  // namespace tessello

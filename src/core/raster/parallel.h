#pragma once
// Splitting the row loops of large raster jobs into bands that the process's thread pool runs
// side by side. Every band runs the same arithmetic as a single-threaded run, so the pixels are
// identical whatever the number of bands.

#include <functional>

namespace tessello {

// The most bands a large job is split into, the caller's own included; at least 1. Starts at
// the pool's size (one per core).
int RasterThreads();
void SetRasterThreads(int threads);

// Calls body(from, to) over contiguous bands covering rows [0, rows). Jobs below about a million
// pixels of work, and every job started on a pool thread, run on the calling thread.
void ForEachBand(int rows, double work, const std::function<void(int from, int to)>& body);

}  // namespace tessello

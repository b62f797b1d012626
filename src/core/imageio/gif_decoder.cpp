// GIF through giflib: the first frame on the logical screen, with its transparent colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// Read state shared with giflib through UserData. pos counts the bytes already handed out of in.
// ranOut records that a read asked for more than remained, so a failure can be reported as
// truncation rather than as damage.
struct GifSource {
  Bytes in;
  size_t pos;
  bool ranOut;
};

// giflib's read callback copies up to length bytes from pos, clamped to what is left, and copies
// nothing for a zero or negative length. A short return makes giflib fail the call: with 10 bytes
// left and 13 asked, it copies 10, returns 10 and sets ranOut.
int ReadGif(GifFileType* g, GifByteType* out, int length) {
  auto* s = static_cast<GifSource*>(g->UserData);
  const size_t want = length > 0 ? size_t(length) : 0;
  const size_t n = std::min(want, s->in.size - s->pos);
  std::memcpy(out, s->in.data + s->pos, n);
  s->pos += n;
  if (n < want) s->ranOut = true;
  return int(n);
}

Status GifFailure(int code, const GifSource& src) {
  // Any short read counts as truncation even when giflib reports another code, since a cut stream
  // can surface as a parse error. Everything else is corrupt and carries giflib's text.
  if (src.ranOut || code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("GIF")));
  const char* text = GifErrorString(code);
  return Fail(ErrorKind::Corrupt, MessageText("ERR_CANNOT_READ_FORMAT")
                                      .arg(QLatin1String("GIF"))
                                      .arg(QLatin1String(text ? text : "unknown error")));
}

// Closes the decoder on every return after a successful DGifOpen. The close error is dropped
// because the result is already decided.
struct GifCloser {
  GifFileType* g;
  ~GifCloser() {
    int ignored;
    if (g) DGifCloseFile(g, &ignored);
  }
};

}  // namespace

Result<Picture> DecodeGif(Bytes in, const DecodeOptions& o) {
  GifSource src{in, 0, false};
  int error = 0;
  GifFileType* g = DGifOpen(&src, ReadGif, &error);
  if (!g) return GifFailure(error, src);
  GifCloser closer{g};

  Picture r;
  int transparent = -1;
  // Records are read until the first image descriptor. Extensions are drained on the way, and any
  // graphics control block with its transparency flag set sets the transparent index.
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(g, &type) == GIF_ERROR) return GifFailure(g->Error, src);
    if (type == TERMINATE_RECORD_TYPE)
      return Fail(ErrorKind::ZeroSize,
                  MessageText("ERR_FILE_NO_PICTURE").arg(QLatin1String("GIF")));
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* ext;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) return GifFailure(g->Error, src);
      // ext[0] is the block's length, bit 0 of ext[1] the transparency flag and ext[4] the index,
      // so a block shorter than 4 bytes is ignored.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1))
        transparent = ext[4];
      // The remaining sub-blocks must be consumed before the next record type can be read.
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return GifFailure(g->Error, src);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(g) == GIF_ERROR) return GifFailure(g->Error, src);
    break;
  }

  const GifImageDesc& f = g->Image;
  // Computed in 64 bits so Left + Width cannot overflow. With Left 10, Width 100 and SWidth 80, w
  // becomes 110.
  const int64_t right = int64_t(f.Left) + f.Width, bottom = int64_t(f.Top) + f.Height;
  // The frame is drawn on the logical screen; a screen too small for it is widened.
  const int64_t w = std::max<int64_t>(g->SWidth, right), h = std::max<int64_t>(g->SHeight, bottom);
  r.width = int(std::min<int64_t>(w, INT32_MAX));
  r.height = int(std::min<int64_t>(h, INT32_MAX));
  if (Status s = CheckDimensions(w, h); !s.ok()) return s;
  if (Status s = CheckDimensions(f.Width, f.Height); !s.ok()) return s;
  // When the frame leaves part of the screen uncovered, that part is transparent, so the picture
  // has alpha.
  const bool covers = f.Left == 0 && f.Top == 0 && right == w && bottom == h;
  r.hasAlpha = transparent >= 0 || !covers;
  if (o.headerOnly) return r;

  const ColorMapObject* map = f.ColorMap ? f.ColorMap : g->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0)
    return Fail(ErrorKind::Corrupt, MessageText("ERR_GIF_NO_COLOURS"));
  Color32 colours[256];
  // Indices past the table's size map to opaque black, so any byte DGifGetLine yields stays within
  // these 256 entries.
  for (int i = 0; i < 256; ++i) {
    if (i < map->ColorCount) {
      const GifColorType& c = map->Colors[i];
      colours[i] = Argb(255, c.Red, c.Green, c.Blue);
    } else {
      colours[i] = 0xFF000000u;
    }
  }
  if (transparent >= 0 && transparent < 256) colours[transparent] = 0;

  const Color32 background = covers ? 0xFF000000u : 0u;
  std::vector<GifPixelType> line(size_t(f.Width));
  // The interlace passes take rows 0, 8, 16…, then 4, 12…, then 2, 6, 10…, then every odd row. For
  // a height of 5 the order is 0, 4, 2, 1, 3.
  static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  const DecodeSize wanted = DecodeSizeFor(o, int(w), int(h));
  if (f.Interlace && wanted.reduced) {
    // Interlaced rows arrive in four passes over the frame: each is folded into the reduced
    // picture as it comes, on a full row of the screen.
    const DecodeSize size = ScatteredRowSink::SizeFor(wanted, int(w), int(h));
    ScatteredRowSink sink;
    if (Status s = sink.Start(int(w), int(h), size); !s.ok()) return s;
    std::vector<Color32> screenRow(size_t(w), background);
    // Screen rows above and below the frame go to the sink as background before any frame row
    // arrives.
    for (int y = 0; y < h; ++y)
      if (y < f.Top || y >= bottom) sink.Add(y, screenRow.data(), 0, 1, int(w));
    for (int pass = 0; pass < 4; ++pass)
      for (int row = start[pass]; row < f.Height; row += step[pass]) {
        if (DGifGetLine(g, line.data(), f.Width) == GIF_ERROR) return GifFailure(g->Error, src);
        // Only the frame's columns are overwritten, so the columns to either side keep the
        // background on every row.
        for (int x = 0; x < f.Width; ++x) screenRow[size_t(f.Left + x)] = colours[line[size_t(x)]];
        sink.Add(f.Top + row, screenRow.data(), 0, 1, int(w));
      }
    if (Status s = sink.Finish(r.bitmap); !s.ok()) return s;
    NoteDecodeSize(r, size);
    return r;
  }
  if (f.Interlace) {
    // Not reduced: the rows go straight to their places in the whole picture.
    if (Status s = AllocateBitmap(r.bitmap, int(w), int(h), background); !s.ok()) return s;
    for (int pass = 0; pass < 4; ++pass)
      for (int row = start[pass]; row < f.Height; row += step[pass]) {
        if (DGifGetLine(g, line.data(), f.Width) == GIF_ERROR) return GifFailure(g->Error, src);
        Color32* out = r.bitmap.ScanLine(f.Top + row) + f.Left;
        for (int x = 0; x < f.Width; ++x) out[x] = colours[line[size_t(x)]];
      }
    return r;
  }
  const DecodeSize& size = wanted;
  RowSink sink;
  if (Status s = sink.Start(r.bitmap, int(w), int(h), size, background); !s.ok()) return s;
  // Rows above the frame are committed unwritten, so the first frame row lands on screen row Top.
  for (int y = 0; y < f.Top; ++y) sink.Commit();
  for (int row = 0; row < f.Height; ++row) {
    if (DGifGetLine(g, line.data(), f.Width) == GIF_ERROR) return GifFailure(g->Error, src);
    Color32* out = sink.Row() + f.Left;
    for (int x = 0; x < f.Width; ++x) out[x] = colours[line[size_t(x)]];
    sink.Commit();
  }
  sink.Finish();
  NoteDecodeSize(r, size);
  return r;
}

}  // namespace tessello::imageio

#pragma once
// The flat picture of a build made while the build runs, for the command line: each layer is
// drawn onto the background the moment the build adds it (layers come in stacking order) and its
// pixels are let go, and the rows that no later layer can reach go to the encoder at once. So the
// drawing and most of the encode run beside the workers' last decodes instead of after them, and
// the layers never pile up. The file is byte for byte the one a flat export after the build
// writes.
//
// Where that cannot hold the picture is made after the build as before: a format other than JPEG
// or PNG, or a plan with more layers than the build keeps apart (they are merged first).

#include <QString>
#include <memory>
#include <vector>

#include "core/engine/collage_document.h"
#include "core/imageio/picture_writer.h"

namespace tessello {

class StreamedPicture : public BuildObserver {
 public:
  // doc's canvas holds the background; the picture goes to path at dpi.
  StreamedPicture(CollageDocument& doc, const QString& path, int dpi);
  ~StreamedPicture() override;

  void PlanReady(const Plan& plan) override;
  void LayerAdded(Layer& layer) override;
  // After a successful build: the rest of the rows and the file (or the whole flat export, when
  // the build could not be followed). Uses up the canvas.
  Status Finish();

  // Rows that went to the encoder before the plan's last layer came: how much of the encode ran
  // beside the build.
  int RowsWrittenEarly() const { return early_; }

 private:
  void WriteRowsUpTo(int row);

  CollageDocument& doc_;
  QString path_;
  int dpi_;
  std::unique_ptr<PictureRowWriter> writer_;  // set while the build is followed
  // Per layer of the plan, in stacking order: the first canvas row any later layer may touch.
  std::vector<int> finalBefore_;
  size_t added_ = 0;
  int written_ = 0, early_ = 0;
  Status broken_;
};

}  // namespace tessello

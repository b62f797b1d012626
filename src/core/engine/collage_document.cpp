/*
 * Opens a collage and builds it. Selection changes go through AnnounceSelection, so the primary's
 * signal comes before the chosen-set signal. A build runs as DoCollage → generator plan → RunPlan.
 * RunPlan takes prepared photos from a PhotoPipeline, in the order the jobs were queued, and turns
 * them into image layers or composite layers. When a mosaic skipped photos, the page is laid out
 * again without them. Order matters: chosen windows are read before ClearLayers empties the stack,
 * and captions kept aside are restored only after the plan, and any relayout or merge, has
 * finished.
 */
#include "core/engine/collage_document.h"

#include <QDir>
#include <algorithm>
#include <exception>

#include "core/engine/layout_files.h"
#include "core/engine/photo_decoration.h"
#include "core/engine/photo_pipeline.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layouts/layouts.h"
#include "core/layouts/mosaic.h"
#include "core/layouts/plan.h"
#include "core/locale/messages.h"
#include "core/raster/resample.h"
#include "core/raster/transform.h"
#include "core/settings/random.h"
#include "core/support/app_folders.h"
#include "core/support/out_of_memory.h"
#include "core/support/rounding.h"

namespace tessello {

CollageDocument::CollageDocument(UiHost* ui)
    : ui_(ui), notifier_(std::make_unique<DocumentNotifier>()) {}
CollageDocument::~CollageDocument() = default;

QString BlankPicturePath() { return ProgramFolder() + QStringLiteral("Collages/blank.bmp"); }

void CollageDocument::SetSelection(Layer* layer) {
  // The primary is read before the change so AnnounceSelection can tell whether it moved as well
  // as whether the chosen set did.
  Layer* before = Selection();
  AnnounceSelection(selection_.Set(layer), before);
}

void CollageDocument::ToggleSelected(Layer* layer) {
  Layer* before = Selection();
  AnnounceSelection(selection_.Toggle(layer), before);
}

void CollageDocument::SelectLayers(const std::vector<Layer*>& chosen, Layer* primary) {
  Layer* before = Selection();
  AnnounceSelection(selection_.Set(chosen, primary), before);
}

void CollageDocument::AddToSelection(const std::vector<Layer*>& chosen) {
  Layer* before = Selection();
  AnnounceSelection(selection_.Add(chosen), before);
}

void CollageDocument::MakePrimary(Layer* layer) {
  Layer* before = Selection();
  AnnounceSelection(selection_.MakePrimary(layer), before);
}

void CollageDocument::Unselect(const Layer* layer) {
  Layer* before = Selection();
  AnnounceSelection(selection_.Remove(layer), before);
}

void CollageDocument::AnnounceSelection(bool changed, Layer* primaryBefore) {
  if (!changed) return;
  // The primary first: the panels and the frame follow it, and the other frames then join it.
  if (Selection() != primaryBefore) emit notifier_->selectionChanged(Selection());
  emit notifier_->selectedLayersChanged();
}

void CollageDocument::SetModified(bool modified) {
  Modified = modified;
  emit notifier_->modifiedChanged(modified);
}

void CollageDocument::Edited(DocumentPart part) {
  // Every edit marks the project modified.
  const bool before = Modified;
  SetModified(true);
  emit notifier_->edited(part, before);
}

QString CollageDocument::GetPhotoFileName(int index) const {
  const int count = int(photos.size());
  if (count == 0) return BlankPicturePath();
  // A negative index clamps to 0, then wraps: with 3 photos, index 7 gives photo 1 and index -3
  // gives photo 0.
  index = std::max(index, 0) % count;
  return photos[index];
}

int CollageDocument::PhotoWeight(const QString& file) const {
  const auto it = largePhotos.find(file);
  // A path with no entry counts as ordinary.
  return it == largePhotos.end() ? kMosaicOrdinary : it->second;
}

void CollageDocument::SetPhotoWeight(const QString& file, int weight) {
  // An unchanged weight neither announces nor marks the project modified.
  if (PhotoWeight(file) == weight) return;
  // Only the two large weights are stored; any other weight erases the entry, so the map holds
  // marked photos only.
  if (weight == kMosaicLarge || weight == kMosaicLarger)
    largePhotos[file] = weight;
  else
    largePhotos.erase(file);
  emit notifier_->photosChanged();
  Edited(DocumentPart::Photos);
}

QString CollageDocument::GetImageLayersCount() const {
  // While the layers are merged the count means nothing, so "..." is shown, as it is when no image
  // layer is visible.
  if (Flating) return QStringLiteral("...");
  const int n = layers.VisibleImageLayerCount();
  return n == 0 ? QStringLiteral("...") : QString::number(n);
}

void CollageDocument::ClearLayers(bool All) {
  // Emptied first so captions from an earlier clear are never restored twice.
  TextLayersList.clear();
  if (!All) {
    for (int i = 0; i < layers.Count(); ++i) {
      auto* text = dynamic_cast<TextLayer*>(layers.At(i));
      if (!text) continue;
      auto copy = std::make_unique<TextLayer>();
      copy->AssignProperties(text);
      // The bitmap is copied too here, though RestoreTextLayers redraws instead of using it.
      copy->bitmap = text->bitmap;
      copy->visible = text->visible;
      copy->receivesMouse = text->receivesMouse;
      // The former stack index, read back by RestoreTextLayers.
      copy->tag = i;
      TextLayersList.push_back(std::move(copy));
    }
  }
  SetSelection(nullptr);
  layers.Clear();
}

void CollageDocument::RestoreTextLayers() {
  // Highest former index first. Each caption is added on top, then moved down to its index.
  for (auto it = TextLayersList.rbegin(); it != TextLayersList.rend(); ++it) {
    TextLayer& kept = **it;
    auto layer = std::make_unique<TextLayer>();
    layer->AssignProperties(&kept);
    layer->visible = kept.visible;
    layer->receivesMouse = kept.receivesMouse;
    TextLayer* added = layers.Add(std::move(layer));
    // A former index beyond the new stack (the build made fewer layers) leaves the caption on top.
    if (kept.tag >= 0 && kept.tag < layers.Count()) layers.Move(layers.Count() - 1, kept.tag);
    added->tag = 0;
    // Drawn again, since the restored layer was given the properties but not the kept bitmap.
    added->draw();
  }
  TextLayersList.clear();
}

void CollageDocument::CheckLayersCount(const StopToken& stop) {
  if (layers.Count() <= kMaxLayers) return;
  // Once merged, the build merges again without asking.
  if (Flating) {
    FlatLayers();
    return;
  }
  const MsgResult answer =
      ui_->ShowMessageBox(MessageText("MSG_LIMIT_LAYERS"), mb::YesNo | mb::IconQuestion);
  // Refusing stops the build through the token; RunPlan then returns at its next check.
  if (answer == MsgResult::Yes)
    FlatLayers();
  else
    stop.Stop();
}

void CollageDocument::FlatLayers() {
  // A transparent bitmap the size of the canvas; each image layer is stretched into its place in
  // stack order.
  Bitmap32 merged(canvas.Width(), canvas.Height(), 0);
  for (int i = 0; i < layers.Count(); ++i) {
    const Layer* layer = layers.At(i);
    if (layer->Kind() != LayerKind::Image) continue;
    StretchDraw(merged, layer->location.ToQRectF(), layer->bitmap);
  }
  SetSelection(nullptr);
  // Every layer is cleared, not only the merged image layers.
  layers.Clear();
  auto flat = std::make_unique<ImageLayer>();
  flat->FileName = kMergedLayerName;
  flat->location = FloatRect{0, 0, float(merged.Width()), float(merged.Height())};
  flat->bitmap = std::move(merged);
  flat->bitmap.drawMode = DrawMode::Blend;
  flat->bitmap.resampler = Resampler::Draft;
  layers.Add(std::move(flat));
  // Later limit checks in this build merge at once, and the layer count shows "...".
  Flating = true;
}

Status CollageDocument::BuildCollage() {
  // Without a canvas nothing is built and an empty Status is returned.
  if (canvas.Width() <= 0) return {};
  Status built = DoCollage(false);
  SetModified(true);
  return built;
}

Status CollageDocument::DoCollage(bool NewProject) {
  // The files the layout takes come first: a shape that cannot be used is asked about while the
  // present collage is still whole, and a collage without its shape is built only when the
  // person says so (the command line says so, but counts it as the error it is).
  std::vector<PhotoToMeasure> measured;
  // Only a mosaic measures its photos; even an empty list gives one entry, the blank picture.
  if (collage_type::BuiltAs(settings.collageType) == collage_type::Mosaic)
    for (int i = 0; i < std::max<int>(1, int(photos.size())); ++i) {
      const QString file = GetPhotoFileName(i);
      measured.push_back({file, PhotoWeight(file)});
    }
  LayoutFiles files = ReadLayoutFiles(settings, measured);
  // A refused mask returns Cancelled before anything is cleared, so the present collage stays
  // whole.
  if (!files.maskRead.ok() &&
      ui_->ShowMessageBox(MaskNotLoadedText(settings.maskname, files.maskRead),
                          mb::YesNo | mb::IconError) != MsgResult::Yes)
    return Fail(ErrorKind::Cancelled, files.maskRead.text());
  const StopToken stop;
  Flating = false;
  // Read from the current layers before ClearLayers empties the stack.
  chosenWindows_ = ChosenWindows();
  skippedPhotos.clear();
  // A new project drops its captions; a rebuild keeps them aside.
  ClearLayers(NewProject);
  emit notifier_->layersChanged();
  ui_->BeginProgress(QString(), stop);
  // Never 0: an empty list is built with the blank picture as its one photo.
  settings.photoCount = std::max<int>(1, int(photos.size()));
  const QString countCaption = MessageText("CAPTION_COUNT_IMAGES") + QStringLiteral(": ");
  imagesStatus = countCaption + GetImageLayersCount();

  Status error;
  try {
    const Result<Plan> plan = GeneratorForType(settings.collageType)(settings, settings.photoCount,
                                                                     ProgramRandom(), files);
    // The observer sees only a plan that can run.
    if (buildObserver && plan.ok()) buildObserver->PlanReady(*plan);
    error = plan.ok() ? RunPlan(*plan, stop) : plan.status();
    // The relayout runs only after a whole, unstopped first pass.
    if (error.ok() && !stop.StopRequested()) error = LayMosaicOutAgain(files, stop);
    // Flating may have been set partway through; merging again folds in the layers added after
    // that.
    if (Flating) FlatLayers();
  } catch (const std::bad_alloc&) {
    // Whatever ran out, the canvas is most often why; its size says so.
    error = OutOfMemoryFor(MemoryUse::Canvas, canvas.Width(), canvas.Height());
  } catch (const std::exception& e) {
    error = Fail(ErrorKind::IoError, QString::fromLocal8Bit(e.what()));
  }

  imagesStatus = countCaption + GetImageLayersCount();
  // Captions come back even when the build failed or was stopped.
  if (!NewProject) RestoreTextLayers();
  ui_->EndProgress();
  SetModified(true);
  emit notifier_->layersChanged();
  return error;
}

namespace {

// What a project keeps of the plan item: the photo's index and the turn's centre are held
// elsewhere (the file name, the location).
PhotoPlacement PlacementOf(const PlanItem& item) {
  PhotoPlacement p{item.cell, item.rotation, item.masterAlpha};
  // Photo index and turn centre are zeroed because the file name and the location already hold
  // them.
  p.cell.photo = 0;
  if (p.rotation) p.rotation->centerX = p.rotation->centerY = 0;
  return p;
}

Layer& AddPhotoLayer(LayerStack& layers, const PlanItem& item, PreparedPhoto&& photo,
                     const QString& file, bool cropChosen) {
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = std::move(photo.bitmap);
  layer->bitmap.drawMode = DrawMode::Blend;
  layer->bitmap.resampler = Resampler::Draft;
  layer->bitmap.masterAlpha = item.masterAlpha;
  layer->cropped = item.cropped;
  if (item.withFileName) layer->FileName = file;
  layer->placement = PlacementOf(item);
  // Only filled cells carry a crop window.
  if (item.cell.fill) {
    // The window shown is kept exactly, so the layer reopens as built without searching again.
    layer->placement->cell.crop = photo.crop;
    layer->placement->cell.cropChosen = cropChosen;
  }
  if (item.rotation) {
    const Rotation& r = *item.rotation;
    // The tag holds the degrees rounded half to even (12.5 gives 12). The location comes from the
    // rotated cell around its centre.
    layer->tag = RoundHalfEven(r.degrees);
    layer->location =
        RotatedLocation(photo.cellWidth, photo.cellHeight, r.degrees, r.centerX, r.centerY);
  } else if (item.keepPhotoAspect) {
    // The cell is shrunk to the photo's aspect rather than stretching the photo.
    layer->location = FitAspect(item.location, photo.aspect);
  } else {
    layer->location = item.location;
  }
  return *layers.Add(std::move(layer));
}

}  // namespace

QHash<QString, QRectF> CollageDocument::ChosenWindows() const {
  QHash<QString, QRectF> windows;
  for (int i = 0; i < layers.Count(); ++i) {
    const auto* photo = dynamic_cast<const ImageLayer*>(layers.At(i));
    if (!photo || !photo->placement) continue;
    const PhotoCell& cell = photo->placement->cell;
    // Only filled cells whose window was chosen and is non-empty count. A file shown in several
    // layers keeps the last one found, since insert replaces.
    if (cell.fill && cell.cropChosen && !cell.crop.isEmpty())
      windows.insert(photo->FileName, cell.crop);
  }
  return windows;
}

Status CollageDocument::LayMosaicOutAgain(LayoutFiles& files, const StopToken& stop) {
  // A mosaic fills its page, so a photo it could not read would leave a hole where its cell is:
  // the page is laid out again from the photos that could be read, which the layer cache gives
  // back at once. A build followed as it runs (the command line's streamed picture, which fails
  // on a skipped photo anyway) keeps what it has.
  if (skippedPhotos.empty() || buildObserver ||
      collage_type::BuiltAs(settings.collageType) != collage_type::Mosaic)
    return {};
  // Skipped photos get weight 0 and the rest are counted: 5 photos with 2 skipped leave 3.
  int left = 0;
  for (std::size_t i = 0; i < files.photos.size(); ++i) {
    const QString file = GetPhotoFileName(int(i));
    const bool skipped = WasSkipped(file);
    if (skipped) files.photos[i].weight = 0;
    left += skipped ? 0 : 1;
  }
  // When every photo was skipped, the first layout is kept.
  if (left == 0) return {};
  // Restored after the second run, so the list reports what the first build could not read.
  const std::vector<SkippedPhoto> skipped = skippedPhotos;
  SetSelection(nullptr);
  layers.Clear();  // the plan's layers only: the captions wait apart until the build ends
  const Result<Plan> plan =
      GeneratorForType(settings.collageType)(settings, settings.photoCount, ProgramRandom(), files);
  const Status built = plan.ok() ? RunPlan(*plan, stop) : plan.status();
  skippedPhotos = skipped;
  return built;
}

bool CollageDocument::PhotoSkipped(const QString& file, const Status& failure) {
  // Memory that ran out is no fault of the photo, and the next ones would fare no better.
  if (failure.kind() == ErrorKind::TooLarge) return false;
  // Each file is listed once, however many cells it had.
  if (!WasSkipped(file)) skippedPhotos.push_back({file, failure.text()});
  return true;
}

bool CollageDocument::WasSkipped(const QString& file) const {
  return std::any_of(skippedPhotos.begin(), skippedPhotos.end(),
                     [&](const SkippedPhoto& s) { return s.file == file; });
}

void CollageDocument::LayerAdded(Layer& layer) {
  const QRectF place = layer.location.ToQRectF();
  if (buildObserver) buildObserver->LayerAdded(layer);
  ui_->LayerArrived(place);
}

Status CollageDocument::RunPlan(const Plan& plan, const StopToken& stop) {
  ui_->SetProgressMax(plan.progressMax);
  ui_->SetProgress(0);
  // The plan's messages are shown before any photo is taken.
  for (const PlanMessage& m : plan.messages) ui_->ShowMessageBox(m.text, m.flags);

  // Every photo of the plan, in build order, for the workers.
  std::vector<PhotoPipeline::Job> jobs;
  // Jobs are queued in exactly the order the loop below takes them; `next` relies on this. Skip
  // items queue no job and take none.
  for (const PlanItem& item : plan.items) {
    if (item.kind == PlanItem::Kind::Photo) {
      PhotoPipeline::Job job{item.cell, GetPhotoFileName(item.cell.photo), item.rotation};
      if (job.cell.fill) {
        const auto chosen = chosenWindows_.constFind(job.file);
        // A rebuild shows the window the person chose instead of searching again.
        if (chosen != chosenWindows_.constEnd()) job.cell.crop = *chosen;
      }
      jobs.push_back(std::move(job));
    } else if (item.kind == PlanItem::Kind::Composite) {
      for (const SubCell& sub : item.composite.cells)
        jobs.push_back({sub.cell, GetPhotoFileName(sub.cell.photo), std::nullopt});
    }
  }
  // 0 falls back to the default thread count.
  const int threads = buildThreads > 0 ? buildThreads : DefaultBuildThreads();
  PhotoPipeline pipeline(std::move(jobs), threads, 2 * threads + 2, stop);
  size_t next = 0;
  auto pump = [this] { ui_->PumpMessages(); };
  Bitmap32 canvasOfComposite;

  if (plan.checkLimitAtStart) CheckLayersCount(stop);
  for (const PlanItem& item : plan.items) {
    if (item.kind == PlanItem::Kind::Composite) {
      const Composite& c = item.composite;
      // The previous composite's canvas is kept only when the plan allows it and the size matches;
      // otherwise a fresh transparent one is made.
      if (!c.reuseCanvas || canvasOfComposite.Width() != c.canvasWidth ||
          canvasOfComposite.Height() != c.canvasHeight)
        canvasOfComposite = Bitmap32(c.canvasWidth, c.canvasHeight, 0);
      canvasOfComposite.drawMode = DrawMode::Blend;
      for (const SubCell& sub : c.cells) {
        // A stop leaves the loop, and the check below then returns before the layer is made.
        if (stop.StopRequested()) break;
        Result<PreparedPhoto> photo = pipeline.Take(next++, pump);
        // A photo that fails ends the build only when PhotoSkipped refuses it (memory ran out);
        // otherwise its sub-cell stays empty.
        if (!photo.ok() && !PhotoSkipped(GetPhotoFileName(sub.cell.photo), photo.status()))
          return photo.status();
        if (photo.ok()) StretchDraw(canvasOfComposite, QRectF(sub.target), photo->bitmap);
        ui_->SetProgress(sub.progress);
        pump();
      }
      if (c.clearFrame) canvasOfComposite.MakeFrameTransparent();
      if (item.checkLimit) CheckLayersCount(stop);
      if (stop.StopRequested()) return {};
      auto layer = std::make_unique<ImageLayer>();
      if (c.warp) {
        ProjectiveTransformation t;
        t.srcRect = QRectF(QPointF(c.warp->srcLeft, c.warp->srcTop),
                           QPointF(c.warp->srcRight, c.warp->srcBottom));
        t.SetCorners(c.warp->to[0], c.warp->to[1], c.warp->to[2], c.warp->to[3]);
        layer->bitmap = Bitmap32(c.layerWidth, c.layerHeight, 0);
        Bitmap32 src = canvasOfComposite;  // the canvas may be reused by the next wall
        src.edgeMode = EdgeMode::Transparent;
        src.drawMode = DrawMode::Blend;
        src.masterAlpha = 255;
        DrawTransformed(layer->bitmap, src, t);
      } else {
        layer->bitmap = canvasOfComposite;
      }
      const Decoration& d = item.layerDecoration;
      // Contour is drawn before shadow, so the shadow is cast by the contoured bitmap.
      if (d.contour)
        DrawContour(layer->bitmap, d.contourPercent, d.contourColor, d.contourTargetW,
                    d.contourTargetH);
      if (d.shadow) DrawSoftShadow(layer->bitmap, d.shadowSize, d.shadowColor);
      layer->bitmap.drawMode = DrawMode::Blend;
      layer->bitmap.resampler = Resampler::Draft;
      layer->bitmap.masterAlpha = item.masterAlpha;
      layer->cropped = item.cropped;
      layer->location = item.location;
      LayerAdded(*layers.Add(std::move(layer)));
      continue;
    }

    // A negative progress leaves the bar where it is.
    if (item.progress >= 0) ui_->SetProgress(item.progress);
    pump();
    if (item.checkLimit) CheckLayersCount(stop);
    if (stop.StopRequested()) return {};
    if (item.kind == PlanItem::Kind::Skip) continue;
    const QString file = GetPhotoFileName(item.cell.photo);
    Result<PreparedPhoto> photo = pipeline.Take(next++, pump);
    if (!photo.ok()) {
      if (!PhotoSkipped(file, photo.status())) return photo.status();
      continue;
    }
    // Recorded on the layer so the next rebuild's ChosenWindows finds this window again.
    const bool chosen = item.cell.fill && chosenWindows_.contains(file);
    LayerAdded(AddPhotoLayer(layers, item, std::move(*photo), file, chosen));
  }
  // A final check catches a stack that crossed the limit at the end.
  if (plan.checkLimitAtEnd) CheckLayersCount(stop);
  return {};
}

}  // namespace tessello

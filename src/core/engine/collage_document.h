#pragma once
// One open collage: the settings, the photo list, the canvas bitmap, the layer stack with its
// selection, and the state the windows show. The build driver works on it; the main window owns
// one and shows it. Nothing here waits for a person except through UiHost.

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "core/engine/document_notifier.h"
#include "core/layers/layer_selection.h"
#include "core/layers/layer_stack.h"
#include "core/layers/text_layer.h"
#include "core/raster/bitmap32.h"
#include "core/settings/collage_settings.h"
#include "core/support/status.h"
#include "core/support/stop_token.h"

namespace tessello {

class UiHost;
struct Plan;
struct LayoutFiles;

// A photo a build left out, and why it could not be used.
struct SkippedPhoto {
  QString file;
  QString reason;
  bool operator==(const SkippedPhoto&) const = default;
};

// Above this many layers a build merges the photo layers into one.
constexpr int kMaxLayers = 4500;

// Sees a build as it goes, for a caller that uses each layer at once (the command line's flat
// picture): the plan before any photo is made, then every layer the build adds, in stacking order.
class BuildObserver {
 public:
  virtual ~BuildObserver() = default;
  virtual void PlanReady(const Plan& plan) = 0;
  virtual void LayerAdded(Layer& layer) = 0;
};

class CollageDocument {
 public:
  explicit CollageDocument(UiHost* ui);
  ~CollageDocument();

  CollageSettings settings;
  QStringList photos;  // the photo list, in the user's order; duplicates allowed
  // Photos of the list marked large, by path: the area the mosaic gives them relative to an
  // ordinary photo's (2 or 4). Every entry of a path that is listed twice is marked.
  std::map<QString, int> largePhotos;
  Bitmap32 canvas;  // the background bitmap, W x H
  LayerStack layers;
  bool Modified = false;
  bool Flating = false;  // the photo layers have been merged into one
  bool Loading = false;
  // Text layers kept aside across a rebuild; Tag holds each one's former stack index.
  std::vector<std::unique_ptr<TextLayer>> TextLayersList;
  std::unique_ptr<Layer> clipboard;  // the internal layer clipboard
  QString CurrentProjectFile;
  QString ProjectName;
  // The text of the status bar's second panel after a build.
  QString imagesStatus;
  // The photos the last build could not read and went on without, each once, in build order.
  std::vector<SkippedPhoto> skippedPhotos;
  // Worker threads that decode and decorate photos ahead of the build; 0 = one per core.
  int buildThreads = 0;
  // Told of the next builds' plans and layers; none by default.
  BuildObserver* buildObserver = nullptr;

  UiHost* ui() const { return ui_; }
  // Where the document announces its changes; windows listen here.
  DocumentNotifier& Notifier() const { return *notifier_; }
  bool HasCanvas() const { return canvas.Width() > 0; }

  // Sets `Modified` and announces it.
  void SetModified(bool modified);
  // A person edited `part` of the project. The one place that decides which edits mark the
  // project modified.
  void Edited(DocumentPart part);

  // The selected layer (a photo or text layer in the stack), or none: the primary one of the
  // chosen layers. A new selection is announced.
  Layer* Selection() const { return selection_.Primary(); }
  // Only this layer is chosen (none: nothing).
  void SetSelection(Layer* layer);
  // Every chosen layer, in the order they were chosen; the primary one among them.
  const std::vector<Layer*>& SelectedLayers() const { return selection_.Layers(); }
  bool IsSelected(const Layer* layer) const { return selection_.Contains(layer); }
  // Ctrl+click: a chosen layer is taken out, another one is added as the primary.
  void ToggleSelected(Layer* layer);
  // Only these are chosen (adding: these are added to the chosen ones); the primary, or the last.
  void SelectLayers(const std::vector<Layer*>& layers, Layer* primary = nullptr);
  void AddToSelection(const std::vector<Layer*>& layers);
  // A chosen layer becomes the primary, the others stay chosen.
  void MakePrimary(Layer* layer);
  // The layer leaves the stack: it is no longer chosen.
  void Unselect(const Layer* layer);

  // The file of photo `index`: the blank picture when the list is empty, otherwise the list
  // item, wrapping round the list.
  QString GetPhotoFileName(int index) const;
  // The area a photo is marked with relative to an ordinary photo's: 1, 2 or 4.
  int PhotoWeight(const QString& file) const;
  // Marks a photo of the list large (2 or 4) or ordinary (1), and announces it.
  void SetPhotoWeight(const QString& file, int weight);

  // The build driver.
  // Fails with the error that ended the build, for the caller to tell (BuildFailureNotice); a
  // Stop is no failure. A photo that cannot be read ends nothing: its place stays empty and it
  // is listed in `skippedPhotos` (SkippedPhotosNotice tells them).
  Status DoCollage(bool NewProject);
  // A rebuild of a document with a canvas (none without one), which marks it modified.
  Status BuildCollage();
  void ClearLayers(bool All);
  void RestoreTextLayers();
  // Above kMaxLayers: merges the photo layers, or asks first; a refusal stops the operation.
  void CheckLayersCount(const StopToken& stop);
  void FlatLayers();
  QString GetImageLayersCount() const;

  // Carries out a plan on this document's layers: the part of DoCollage after the generator.
  // Fails with the error that ended it; a Stop is no failure.
  Status RunPlan(const Plan& plan, const StopToken& stop = StopToken());

  // The windows the person chose for filled cells, by photo file, as the layers show them now;
  // a rebuild gives each photo's filled cells the window chosen for it.
  QHash<QString, QRectF> ChosenWindows() const;

 private:
  // A layer the build has just put on top of the stack.
  void LayerAdded(Layer& layer);
  // A photo of the plan could not be made: false when that ends the build (memory ran out),
  // otherwise it is listed as skipped and the build goes on.
  bool PhotoSkipped(const QString& file, const Status& failure);
  bool WasSkipped(const QString& file) const;
  // After a mosaic's build that skipped photos: the page laid out from the others.
  Status LayMosaicOutAgain(LayoutFiles& files, const StopToken& stop);

  UiHost* ui_;
  std::unique_ptr<DocumentNotifier> notifier_;
  // Announces a change of the chosen layers when `changed`, and of the primary when it is not
  // `primaryBefore`.
  void AnnounceSelection(bool changed, Layer* primaryBefore);

  LayerSelection selection_;
  QHash<QString, QRectF> chosenWindows_;  // for the build under way
};

// The folder of the blank picture shown for every photo when the list is empty.
QString BlankPicturePath();

}  // namespace tessello

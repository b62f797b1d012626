#include "gui/mainwindow/commands/edit_commands.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMimeData>
#include <functional>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_filters.h"
#include "core/layers/image_layer.h"
#include "core/layers/layer_selection.h"
#include "core/layers/layer_stack.h"
#include "core/locale/messages.h"
#include "core/project/layer_photo.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/mainwindow/window_host.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

bool IsPhoto(const Layer* layer) { return layer && layer->Kind() == LayerKind::Image; }

}  // namespace

EditCommands::EditCommands(CommandTable& table, CollageDocument& doc, UndoHistory& history,
                           WindowHost& window, UiHost& ui, FileDialogs& dialogs, PhotoPage& photos)
    : table_(table),
      doc_(doc),
      history_(history),
      window_(window),
      ui_(ui),
      dialogs_(dialogs),
      photos_(photos) {
  auto selected = [&doc] { return doc.Selection() != nullptr; };
  auto pasteable = [this] { return !ClipboardLayerID.isEmpty(); };
  auto photo = [&doc] { return IsPhoto(doc.Selection()); };
  // The frame is not in the stack: it always lies on top, so "n - 2" of the frame's count is the
  // stack's last index. With several chosen layers, one that a layer not chosen lies over (or
  // under) is enough.
  auto canRaise = [&doc] { return CanRaise(doc.layers, doc.SelectedLayers()); };
  auto canLower = [&doc] { return CanLower(doc.layers, doc.SelectedLayers()); };
  // Which twin a key acts through: the context menu's acts while the canvas has the focus (so a
  // text field keeps its own Ctrl+C), the "Правка" item's anywhere in the window.
  enum class KeyOwner { Canvas, Window };
  struct Twin {
    const char* base;
    const char* caption;
    QKeySequence key;
    KeyOwner owner;
    bool visible;
    std::function<bool()> enabled;
    void (EditCommands::*handler)();
  };
  const Twin twins[] = {
      {"CutItem", "&Вырезать", QKeySequence("Ctrl+X"), KeyOwner::Canvas, true, selected,
       &EditCommands::Cut},
      {"CopyItem", "&Копировать", QKeySequence("Ctrl+C"), KeyOwner::Canvas, true, selected,
       &EditCommands::Copy},
      {"PasteItem", "Вст&авить", QKeySequence("Ctrl+V"), KeyOwner::Canvas, true, pasteable,
       &EditCommands::Paste},
      {"DeleteItem", "&Удалить", QKeySequence(Qt::Key_Delete), KeyOwner::Canvas, true, selected,
       &EditCommands::DeleteSelected},
      {"ReplaceItem", "&Заменить изображение...", QKeySequence("Ctrl+Ins"), KeyOwner::Window, true,
       photo, &EditCommands::ReplacePhoto},
      {"TopItem",
       "Переместить в&ыше",
       {},
       KeyOwner::Window,
       false,
       canRaise,
       &EditCommands::BringForward},
      {"BottomItem",
       "Переместить &ниже",
       {},
       KeyOwner::Window,
       false,
       canLower,
       &EditCommands::SendBackward},
      {"TopAllItem", "Поместить на пе&редний план", QKeySequence("Ctrl+PgUp"), KeyOwner::Window,
       true, canRaise, &EditCommands::BringToFront},
      {"BottomAllItem", "Поместить на за&дний план", QKeySequence("Ctrl+PgDown"), KeyOwner::Window,
       true, canLower, &EditCommands::SendToBack},
  };
  // Both twins show the key, so the menu bar and the context menu teach the same keys. The twin
  // that does not own it acts on it only inside its own open menu, where the owner's shortcut is
  // out of reach, so a key never has two live actions.
  for (const Twin& t : twins) {
    auto run = [this, handler = t.handler] { (this->*handler)(); };
    const bool canvasOwns = t.owner == KeyOwner::Canvas;
    const bool edits = t.handler != &EditCommands::Copy;
    table.Add({.name = QString(t.base) + "1",
               .caption = t.caption,
               .run = run,
               .shortcut = t.key,
               .enabled = t.enabled,
               .shortcutContext = canvasOwns ? Qt::WidgetWithChildrenShortcut : Qt::WidgetShortcut,
               .visible = t.visible,
               .edits = edits});
    table.Add({.name = QString(t.base) + "2",
               .caption = t.caption,
               .run = run,
               .shortcut = t.key,
               .enabled = t.enabled,
               .shortcutContext = canvasOwns ? Qt::WidgetShortcut : Qt::WindowShortcut,
               .visible = t.visible,
               .edits = edits});
  }
}

bool EditCommands::HasFocus(const QWidget* control) const {
  // The window's focus child: a menu open over the window does not take it away.
  const QWidget* focus = window_.Window().focusWidget();
  return focus && (focus == control || control->isAncestorOf(focus));
}

void EditCommands::CopyLayer(Layer* layer) {
  if (auto* photo = dynamic_cast<ImageLayer*>(layer)) {
    ClipboardLayerID = "IL";
    ClipboardLocation = photo->location;
    ClipboardTag = photo->tag;
    ClipboardFileName = photo->FileName;
    ClipboardPlacement = photo->placement;
  } else if (auto* text = dynamic_cast<TextLayer*>(layer)) {
    ClipboardLayerID = "SL";
    ClipboardTextLayer.AssignProperties(text);
  }
}

void EditCommands::Copy() {
  ClipboardGroup.clear();
  const std::vector<Layer*> chosen = InStackOrder(doc_.layers, doc_.SelectedLayers());
  if (chosen.size() > 1) {
    // Several layers: each in the one-layer form, bottom first. The fields hold the last of
    // them, the topmost, as a copy of that one layer would.
    for (Layer* layer : chosen) {
      CopyLayer(layer);
      ClipboardItem item{ClipboardLayerID,  ClipboardLocation,  ClipboardTag,
                         ClipboardFileName, ClipboardPlacement, {}};
      if (item.id == "SL") {
        item.text = std::make_shared<TextLayer>();
        item.text->AssignProperties(&ClipboardTextLayer);
      }
      ClipboardGroup.push_back(std::move(item));
    }
  } else {
    CopyLayer(doc_.Selection());
  }
  // "Вставить" follows the clipboard, which is this group's own.
  table_.Refresh();
}

void EditCommands::Cut() {
  Copy();
  DeleteSelected();
}

void EditCommands::DeleteSelected() {
  Layer* selection = doc_.Selection();
  if (selection && HasFocus(&window_.ShownView())) {
    history_.DeleteLayers(doc_.SelectedLayers());
  } else if (HasFocus(photos_.View())) {
    photos_.DeleteSelectedPhotos();
  }
}

void EditCommands::AddAndSelect(std::unique_ptr<Layer> layer) {
  window_.PickLayer(history_.AddLayer(std::move(layer), true));
}

std::unique_ptr<Layer> EditCommands::PastedLayer(const ClipboardItem& item) {
  if (item.id == "IL") {
    auto photo = std::make_unique<ImageLayer>();
    photo->tag = item.tag;
    photo->location = item.location;
    photo->FileName = item.fileName;
    photo->placement = item.placement;
    photo->cropped = true;
    // A photo that cannot be read again gives no layer; the message says why.
    if (const Status loaded = LoadPhotoIntoLayerOrKeep(doc_, item.fileName, *photo); !loaded.ok()) {
      ShowNotice(ui_, PhotoLoadNotice(loaded));
      return nullptr;
    }
    return photo;
  }
  if (item.id == "SL") {
    auto text = std::make_unique<TextLayer>();
    text->AssignProperties(item.text ? item.text.get() : &ClipboardTextLayer);
    text->draw();
    return text;
  }
  return nullptr;
}

void EditCommands::Paste() {
  if (ClipboardGroup.size() < 2) {
    const ClipboardItem one{ClipboardLayerID,  ClipboardLocation,  ClipboardTag,
                            ClipboardFileName, ClipboardPlacement, {}};
    if (std::unique_ptr<Layer> layer = PastedLayer(one)) AddAndSelect(std::move(layer));
    return;
  }
  // Several layers: one step, each over the layer it was copied from, all of them chosen.
  std::vector<Layer*> pasted;
  history_.BeginGroup();
  for (const ClipboardItem& item : ClipboardGroup)
    if (std::unique_ptr<Layer> layer = PastedLayer(item))
      pasted.push_back(history_.AddLayer(std::move(layer), true));
  history_.EndGroup(pasted);
  window_.PickLayer(pasted.empty() ? nullptr : pasted.back());
  doc_.SelectLayers(pasted);
}

void EditCommands::ReplacePhoto() {
  auto* photo = dynamic_cast<ImageLayer*>(doc_.Selection());
  if (!photo) return;
  const std::optional<QStringList> files =
      dialogs_.OpenFiles(Msg("CAPTION_FILTER_IMG2"), PhotoFilter(Messages()), false);
  if (!files || files->isEmpty() || !QFileInfo(files->first()).isFile()) return;
  ReloadPhoto(*photo, QFileInfo(files->first()).absoluteFilePath());
}

void EditCommands::ReloadPhoto(ImageLayer& photo, const QString& file) {
  const FloatRect where = photo.location;
  UndoHistory::Change change = history_.Begin(photo, true);
  if (const Status loaded = LoadPhotoIntoLayerOrKeep(doc_, file, photo); loaded.ok()) {
    doc_.Edited(DocumentPart::Layers);
    history_.Commit(std::move(change));
    window_.PickLayer(&photo);
  } else {
    ShowNotice(ui_, PhotoLoadNotice(loaded));
  }
  emit doc_.Notifier().areaChanged(where);
}

void EditCommands::MoveSelection(UndoHistory::ZOrder order) {
  if (doc_.Selection()) history_.MoveLayers(doc_.SelectedLayers(), order);
}

void EditCommands::BringForward() { MoveSelection(UndoHistory::ZOrder::Up); }
void EditCommands::SendBackward() { MoveSelection(UndoHistory::ZOrder::Down); }
void EditCommands::BringToFront() { MoveSelection(UndoHistory::ZOrder::Front); }
void EditCommands::SendToBack() { MoveSelection(UndoHistory::ZOrder::Back); }

ImageLayer* EditCommands::PhotoLayerAt(QPointF p) const {
  const LayerStack& stack = doc_.layers;
  for (int i = stack.Count() - 1; i >= 0; --i) {
    Layer* layer = stack.At(i);
    if (IsPhoto(layer) && layer->location.Contains(float(p.x()), float(p.y())))
      return static_cast<ImageLayer*>(layer);
  }
  return nullptr;
}

bool EditCommands::AcceptsDrop(const QMimeData* data, QPointF canvasPoint) {
  if (!data || !data->hasFormat(PhotoListModel::kPhotoMimeType)) return false;
  doc_.SetSelection(PhotoLayerAt(canvasPoint));
  return true;
}

void EditCommands::ShowNotDragMessage() {
  ui_.ShowMessageBox(MessageText("MSG_NOT_DRAG_1") + "\n" + MessageText("MSG_NOT_DRAG_2"),
                     mb::Ok | mb::IconInformation);
}

void EditCommands::DropOnCanvas(const QMimeData* data, QPointF canvasPoint) {
  if (!data || !data->hasFormat(PhotoListModel::kPhotoMimeType)) return;
  const int type = doc_.settings.collageType;
  if (type == 2 || type == 3) {
    ShowNotDragMessage();
    return;
  }
  ImageLayer* target = PhotoLayerAt(canvasPoint);
  if (!target) return;
  if (target->FileName == kMergedLayerName) {
    ShowNotDragMessage();
    return;
  }
  const QString file = QString::fromUtf8(data->data(PhotoListModel::kPhotoMimeType));
  if (!QFileInfo(file).isFile()) return;
  ReloadPhoto(*target, file);
}

}  // namespace tessello

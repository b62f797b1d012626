#pragma once
// The mask editor: a black-and-white drawing in a zoomable view, made with a round pen, fills
// up to lines of the drawing colour and captions, cleared to black or white, inverted, with
// undo and redo for each step. "Сохранить" writes the drawing as a new user mask and closes;
// the file it was opened on is never overwritten.

#include <QDialog>
#include <QPointer>

#include "core/layers/layer_stack.h"
#include "core/masks/mask_history.h"
#include "core/raster/bitmap32.h"
#include "core/support/win_color.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QToolButton;
class QPushButton;

namespace tessello {

class MaskTextPanel;
class CanvasView;
class SlimTrackBar;
class TextLayer;
class ShapeSwatch;
class ZoomBar;
class UiHost;
enum class DragKind;
struct FloatRect;

class MaskEditorDialog : public QDialog {
  Q_OBJECT
 public:
  // A blank 800 × 600 white canvas, the pen tool and black. Questions go through ui.
  explicit MaskEditorDialog(UiHost* ui, QWidget* owner = nullptr);
  ~MaskEditorDialog() override;

  // Opens a mask file for editing: true when it exists and reads as a picture; the canvas
  // takes its size. Otherwise false and the editor is left as it was.
  bool LoadMask(const QString& file);
  // The editor was opened on an existing mask.
  bool EditingMask() const { return editingMask_; }
  // The file the drawing was saved to (after the window closed with OK).
  QString SavedFile() const { return savedFile_; }

  const Bitmap32& Canvas() const { return canvas_; }
  CanvasView* View() const { return view_; }
  ZoomBar* Zoom() const { return zoomBar_; }
  MaskTextPanel* TextPanel() const { return textPanel_; }
  // The caption being placed (framed over the canvas), or none.
  TextLayer* EditedText() const;
  WinColor DrawColor() const { return drawColor_; }
  int PenWidth() const { return penWidth_; }
  const MaskHistory& History() const { return history_; }

  void onToolClicked();
  void onFillBlackClicked();
  void onFillWhiteClicked();
  void onInvertClicked();
  void onColorSwatchPressed();
  void onPenWidthChanged(int position);
  void onUndoClicked();
  void onRedoClicked();
  void onSaveClicked();
  // Draws the caption being placed into the canvas (one undo step) and drops its frame.
  void CommitText();
  // A new caption centred on the canvas, framed for moving and sizing.
  void AddText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Tool { Pen, Fill, Text };
  Tool CurrentTool() const;
  QWidget* CreateSidePanel();
  void onCanvasPressed(Qt::MouseButton button, bool onLayer);
  void onCanvasMoved(const QPointF& point, Qt::MouseButtons buttons);
  void onCanvasReleased();
  void DrawTo(QPoint point);
  void EndStroke();
  void onTextFrameReleased();
  void UpdateSelectedText();
  void DeleteText();
  void ClearCanvas(bool black);
  // Records the change of rect from `before` to the canvas as one undo step and shows it.
  void Changed(const Bitmap32& before, const QRect& rect);
  void Repaint(const QRect& rect);
  void UpdateUndoButtons();
  QPoint CanvasPixel(const QPointF& point) const;

  UiHost* ui_;
  Bitmap32 canvas_;
  LayerStack layers_;  // the caption being placed, when there is one
  MaskHistory history_;
  Bitmap32 strokeBefore_;
  QRect strokeRect_;
  QString savedFile_;

  int lastX_ = 0, lastY_ = 0;       // the last pointer position in canvas pixels
  WinColor drawColor_ = kWinBlack;  // drawing colour
  int penWidth_ = 20;               // pen width
  bool down_ = false;               // a stroke started with a press on the canvas
  bool editingMask_ = false;

  CanvasView* view_ = nullptr;
  ZoomBar* zoomBar_ = nullptr;
  QButtonGroup* tools_ = nullptr;
  QToolButton* penButton_ = nullptr;
  QToolButton* brushButton_ = nullptr;
  QToolButton* textButton_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QGroupBox* penSettingsBox_ = nullptr;
  QLabel* widthLabel_ = nullptr;
  QLabel* widthValue_ = nullptr;
  SlimTrackBar* penWidthBar_ = nullptr;
  ShapeSwatch* colorShape_ = nullptr;
  MaskTextPanel* textPanel_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tessello

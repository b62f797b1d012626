/*
 * Registers the collage's output commands in the command table and carries them out. The
 * constructor adds menu items and tool bar buttons, with several pairs sharing one run lambda, and
 * gives every row the same has-a-canvas enabled test. It also creates the CollagePrinter this
 * object owns for its lifetime. Each command returns at once while the window is busy. The three
 * file exports go through ExportWhileBusy, which runs the export inside the busy wrapper and
 * reports a failure only after the wrapper returns.
 */
#include "gui/mainwindow/commands/output_commands.h"

#include <QMainWindow>
#include <QStyle>
#include <functional>
#include <new>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/output/image_export.h"
#include "core/output/pdf_export.h"
#include "core/output/psd_export.h"
#include "gui/dialogs/collage_printer.h"
#include "gui/dialogs/preview_window.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/window_host.h"

namespace tessello {

namespace {

// Runs an export command behind the busy window, then tells why it could not write the file.
void ExportWhileBusy(WindowHost& window, UiHost* ui,
                     const std::function<Result<QString>()>& exportFile) {
  Result<QString> written = QString();
  window.WhileBusy([&] { written = exportFile(); });
  // A successful export shows nothing here, and a failed one stays silent when the document has no
  // UI host.
  if (!written.ok() && ui) ShowNotice(*ui, ExportFailureNotice(written.status()));
}

}  // namespace

OutputCommands::OutputCommands(CommandTable& table, CollageDocument& doc, WindowHost& window,
                               UiHost& ui, FileDialogs& dialogs)
    : doc_(doc),
      window_(window),
      dialogs_(dialogs),
      printer_(std::make_unique<CollagePrinter>(&ui, &window.Window())) {
  // The one lambda is copied into every row's enabled test, so all these items grey out together
  // whenever the document has no canvas.
  auto canvas = [&doc] { return doc.HasCanvas(); };
  auto print = [this] { Print(); };
  auto preview = [this] { ShowPreview(); };
  QStyle* style = window.Window().style();
  auto saveImage = [this] { SaveImage(); };
  table.Add({.name = "SaveImageItem",
             .caption = "Сохранить как &изображение...",
             .run = saveImage,
             .shortcut = QKeySequence("Ctrl+Shift+S"),
             .enabled = canvas});
  // The tool bar's save button saves the picture; its drop-down holds the other ways to save.
  table.Add({.name = "SaveButton",
             .caption = "Сохранить",
             .run = saveImage,
             .enabled = canvas,
             .hint = "Сохранить как изображение",
             .icon = style->standardIcon(QStyle::SP_DialogSaveButton)});
  table.Add({.name = "SavePhotoshopItem",
             .caption = "Сохранить с&лои в Photoshop...",
             .run = [this] { SavePsd(); },
             .enabled = canvas});
  table.Add({.name = "SavePdfItem",
             .caption = "Сохранить как &PDF...",
             .run = [this] { SavePdf(); },
             .enabled = canvas});
  table.Add({.name = "SettingsPrinterItem",
             .caption = "Н&астройка печати",
             .run = [this] { SetUpPrinter(); },
             .enabled = canvas});
  table.Add({.name = "PrintItem",
             .caption = "&Печать коллажа",
             .run = print,
             .shortcut = QKeySequence("Ctrl+P"),
             .enabled = canvas});
  // The button and PrintItem share the print lambda, so both reach Print() and its busy check. The
  // same holds for the two preview rows.
  table.Add({.name = "PrintButton",
             .caption = "Печать",
             .run = print,
             .enabled = canvas,
             .hint = "Печать",
             .icon = style->standardIcon(QStyle::SP_FileDialogDetailedView)});
  table.Add({.name = "FullscreenItem",
             .caption = "П&олноэкранный просмотр",
             .run = preview,
             .enabled = canvas});
  table.Add({.name = "PreviewButton",
             .caption = "Просмотр",
             .run = preview,
             .enabled = canvas,
             .hint = "Полноэкранный просмотр",
             .icon = style->standardIcon(QStyle::SP_DesktopIcon)});
}

// Defined here, where CollagePrinter is a complete type, because the header only declares it and
// the unique_ptr must see the full type to delete it.
OutputCommands::~OutputCommands() = default;

void OutputCommands::SaveImage() {
  if (!doc_.HasCanvas() || window_.Busy()) return;
  // The selection frame is no part of the picture.
  doc_.SetSelection(nullptr);
  // The tessello:: qualifier makes the call reach the namespace's free export function rather than
  // this member of the same name. SavePsd and SavePdf rely on the same qualifier.
  ExportWhileBusy(window_, doc_.ui(), [this] { return tessello::SaveImage(doc_, dialogs_); });
}

void OutputCommands::SavePsd() {
  if (!doc_.HasCanvas() || window_.Busy()) return;
  ExportWhileBusy(window_, doc_.ui(), [this] { return tessello::SavePsd(doc_, dialogs_); });
}

// The selection is cleared before the canvas check here and in ShowPreview, whereas SaveImage
// checks the canvas first.
void OutputCommands::SavePdf() {
  if (window_.Busy()) return;
  doc_.SetSelection(nullptr);
  if (!doc_.HasCanvas()) return;
  ExportWhileBusy(window_, doc_.ui(), [this] { return tessello::SavePdf(doc_, dialogs_); });
}

// There is no canvas check of its own: the rows that call it are disabled without a canvas.
void OutputCommands::Print() {
  if (window_.Busy()) return;
  // The selection frame is no part of what is printed; the canvas shows that too.
  doc_.SetSelection(nullptr);
  printer_->Print(doc_);
}

void OutputCommands::SetUpPrinter() {
  if (window_.Busy()) return;
  printer_->SetUpPrinter();
}

void OutputCommands::ShowPreview() {
  if (window_.Busy()) return;
  doc_.SetSelection(nullptr);
  if (!doc_.HasCanvas()) return;
  Bitmap32 picture;
  // Only std::bad_alloc is caught; any other exception from rendering leaves this method.
  try {
    picture = CollagePicture(doc_);
  } catch (const std::bad_alloc&) {
    return;  // a look only: without the memory for it nothing is lost
  }
  // The picture is moved into the window, so this local is empty afterwards. The main window is
  // the preview's parent.
  PreviewWindow::Run(std::move(picture), &window_.Window(), runPreview);
}

}  // namespace tessello

#include "gui/mainwindow/commands/output_commands.h"

#include <QStyle>
#include <new>

#include "core/output/image_export.h"
#include "core/output/pdf_export.h"
#include "core/output/psd_export.h"
#include "gui/dialogs/collage_printer.h"
#include "gui/dialogs/preview_window.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {

OutputCommands::OutputCommands(MainWindow& frame)
    : frame_(frame), printer_(std::make_unique<CollagePrinter>(&frame.Ui(), &frame)) {
  CommandTable& table = frame.Commands();
  auto canvas = [&frame] { return frame.HasCanvas(); };
  auto print = [this] { Print(); };
  auto preview = [this] { ShowPreview(); };
  QStyle* style = frame.style();
  auto saveImage = [this] { SaveImage(); };
  table.Add({.name = "SaveImageItem",
             .caption = "Сохранить как изображение...",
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
             .caption = "Сохранить слои в Photoshop...",
             .run = [this] { SavePsd(); },
             .enabled = canvas});
  table.Add({.name = "SavePdfItem",
             .caption = "Сохранить как PDF...",
             .run = [this] { SavePdf(); },
             .enabled = canvas});
  table.Add({.name = "SettingsPrinterItem",
             .caption = "Настройка печати",
             .run = [this] { SetUpPrinter(); },
             .enabled = canvas});
  table.Add({.name = "PrintItem",
             .caption = "Печать коллажа",
             .run = print,
             .shortcut = QKeySequence("Ctrl+P"),
             .enabled = canvas});
  table.Add({.name = "PrintButton",
             .caption = "Печать",
             .run = print,
             .enabled = canvas,
             .hint = "Печать",
             .icon = style->standardIcon(QStyle::SP_FileDialogDetailedView)});
  table.Add({.name = "FullscreenItem",
             .caption = "Полноэкранный просмотр",
             .run = preview,
             .enabled = canvas});
  table.Add({.name = "PreviewButton",
             .caption = "Просмотр",
             .run = preview,
             .enabled = canvas,
             .hint = "Полноэкранный просмотр",
             .icon = style->standardIcon(QStyle::SP_DesktopIcon)});
}

OutputCommands::~OutputCommands() = default;

void OutputCommands::SaveImage() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  // The selection frame is no part of the picture.
  frame_.SetSelection(nullptr);
  frame_.WhileBusy([this] { tessello::SaveImage(frame_.Document(), frame_.Dialogs()); });
}

void OutputCommands::SavePsd() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  frame_.WhileBusy(
      [this] { tessello::SavePsd(frame_.Document(), frame_.Dialogs()); });
}

void OutputCommands::SavePdf() {
  if (frame_.Busy()) return;
  frame_.SetSelection(nullptr);
  if (!frame_.HasCanvas()) return;
  frame_.WhileBusy([this] { tessello::SavePdf(frame_.Document(), frame_.Dialogs()); });
}

void OutputCommands::Print() {
  if (frame_.Busy()) return;
  // The selection frame is no part of what is printed; the canvas shows that too.
  frame_.SetSelection(nullptr);
  printer_->Print(frame_.Document());
}

void OutputCommands::SetUpPrinter() {
  if (frame_.Busy()) return;
  printer_->SetUpPrinter();
}

void OutputCommands::ShowPreview() {
  if (frame_.Busy()) return;
  frame_.SetSelection(nullptr);
  if (!frame_.HasCanvas()) return;
  Bitmap32 picture;
  try {
    picture = CollagePicture(frame_.Document());
  } catch (const std::bad_alloc&) {
    return;  // a look only: without the memory for it nothing is lost
  }
  PreviewWindow::Run(std::move(picture), &frame_, runPreview);
}

}  // namespace tessello

#include "gui/mainwindow/commands/output_commands.h"

#include <QStyle>

#include "core/output/image_export.h"
#include "core/output/psd_export.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_form.h"

namespace tessello {

OutputCommands::OutputCommands(TMainForm& frame) : frame_(frame) {
  CommandTable& table = frame.Commands();
  auto canvas = [&frame] { return frame.HasCanvas(); };
  auto saveImage = [this] { SaveImageItemClick(); };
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
             .icon = frame.style()->standardIcon(QStyle::SP_DialogSaveButton)});
  table.Add({.name = "SavePhotoshopItem",
             .caption = "Сохранить слои в Photoshop...",
             .run = [this] { SavePhotoshopItemClick(); },
             .enabled = canvas});
}

void OutputCommands::SaveImageItemClick() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  // The selection frame is no part of the picture.
  frame_.SetSelection(nullptr);
  frame_.WhileBusy([this] { tessello::SaveImageItemClick(frame_.Document(), frame_.Dialogs()); });
}

void OutputCommands::SavePhotoshopItemClick() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  frame_.WhileBusy(
      [this] { tessello::SavePhotoshopItemClick(frame_.Document(), frame_.Dialogs()); });
}

}  // namespace tessello

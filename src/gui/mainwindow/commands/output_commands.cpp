#include "gui/mainwindow/commands/output_commands.h"

#include "core/output/psd_export.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_form.h"

namespace tessello {

OutputCommands::OutputCommands(TMainForm& frame) : frame_(frame) {
  frame.Commands().Add({.name = "SavePhotoshopItem",
                        .caption = "Сохранить слои в Photoshop...",
                        .run = [this] { SavePhotoshopItemClick(); },
                        .enabled = [&frame] { return frame.HasCanvas(); }});
}

void OutputCommands::SavePhotoshopItemClick() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  frame_.WhileBusy(
      [this] { tessello::SavePhotoshopItemClick(frame_.Document(), frame_.Dialogs()); });
}

}  // namespace tessello

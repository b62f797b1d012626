#pragma once
// The commands that put the collage out of the program: the flat picture, the layered Photoshop
// file, the PDF at print size, printing with its printer settings, and the full-screen preview.

#include <functional>
#include <memory>

namespace tessello {

class CollageDocument;
class CollagePrinter;
class CommandTable;
class FileDialogs;
class PreviewWindow;
class UiHost;
class WindowHost;

class OutputCommands {
 public:
  OutputCommands(CommandTable& table, CollageDocument& doc, WindowHost& window, UiHost& ui,
                 FileDialogs& dialogs);
  ~OutputCommands();

  // "Сохранить как изображение...": the flat picture in the format its name asks for.
  void SaveImage();
  // "Сохранить слои в Photoshop...": the layered export behind the progress window.
  void SavePsd();
  // "Сохранить как PDF...": one page of the collage's print size.
  void SavePdf();
  // "Печать коллажа" and the tool bar's "Печать": the print preview of the flat collage.
  void Print();
  // "Настройка печати": the system's print dialog; its choice holds for the run.
  void SetUpPrinter();
  // "Полноэкранный просмотр" and the tool bar's "Просмотр".
  void ShowPreview();

  // The printer kept for the run, whose dialogs tests script.
  CollagePrinter& Printer() const { return *printer_; }
  // Shows the full-screen preview; tests stand in for exec(). Empty: exec().
  std::function<void(PreviewWindow&)> runPreview;

 private:
  CollageDocument& doc_;
  WindowHost& window_;
  FileDialogs& dialogs_;
  std::unique_ptr<CollagePrinter> printer_;
};

}  // namespace tessello

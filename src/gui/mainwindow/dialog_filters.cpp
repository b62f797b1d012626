#include "gui/mainwindow/dialog_filters.h"

#include "gui/support/texts.h"

namespace tessello {

QString ProjectFilter() {
  return Msg("CAPTION_FILTER_TSLO") + " (*.tslo)|*.tslo|" + Msg("CAPTION_FILTER_ALL") +
         " (*.*)|*.*";
}

QString BackgroundFilter() {
  return Msg("CAPTION_FILTER_IMG1") +
         " (*.jpg; *.gif; *.png; *.bmp)|*.jpg;*.jpeg;*.gif;*.png;*.bmp";
}

QString PhotoFilter() {
  return Msg("CAPTION_FILTER_IMG2") +
         " (*.jpg;*.jpeg;*.tif;*.gif;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;"
         "*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all)|*.jpg;*.jpeg;*.tif;"
         "*.gif;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;"
         "*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all;";
}

}  // namespace tessello

/*
 * Builds the two open-dialog filter strings as "description (shown list)|patterns", where the
 * patterns end with a semicolon and NewerPictureFormatPatterns appends the phone and camera
 * extensions.
 */
#include "core/imageio/picture_filters.h"

#include "core/imageio/picture_format.h"
#include "core/locale/messages.h"

namespace tessello {

// The descriptions keep the classic lists, and Qt's dialogs show the patterns themselves.
QString BackgroundFilter(const MessageTable& texts) {
  // The shown list and the pattern list differ: the pattern side adds *.jpeg and ends with a
  // semicolon, so the appended newer patterns join it directly.
  return texts.Text("CAPTION_FILTER_IMG1") +
         " (*.jpg; *.gif; *.png; *.bmp)|*.jpg;*.jpeg;*.gif;*.png;*.bmp;" +
         NewerPictureFormatPatterns();
}

// The classic list here follows the first rows of the extension table in the same order, so the
// newer patterns appended after it are not repeated.
QString PhotoFilter(const MessageTable& texts) {
  return texts.Text("CAPTION_FILTER_IMG2") +
         " (*.jpg;*.jpeg;*.tif;*.gif;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;"
         "*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all)|*.jpg;*.jpeg;*.tif;*.gif;*.pcx;"
         "*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;"
         "*.psd;*.iev;*.lyr;*.all;" +
         NewerPictureFormatPatterns();
}

}  // namespace tessello

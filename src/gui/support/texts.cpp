#include "gui/support/texts.h"

#include <QHash>

namespace tessello {

QString Msg(const char* key) {
  // Built-in texts of the keys the editor uses; a loaded language file replaces them in the
  // message table.
  static const QHash<QString, QString> builtIn = {
      {"CAPTION_MAIN", "ТЕССЕЛЛО"},
      {"CAPTION_CLOSE", "Закрыть"},
      {"CAPTION_VERSION", "Версия"},
      {"CAPTION_EMPTY", "Пусто"},
      {"CAPTION_CANCEL", "Отмена"},
      {"CAPTION_CANVAS_SIZE", "Размер холста"},
      {"CAPTION_COUNT_IMAGES", "Количество изображений"},
      {"CAPTION_LOADING", "Загрузка проекта..."},
      {"CAPTION_DEFAULT_TSLO", "Проект1"},
      {"CAPTION_SAVING", "Сохранение проекта..."},
      {"CAPTION_AUTHOR", "Авторские права"},
      {"CAPTION_FILTER_TSLO", "Файлы проектов"},
      {"CAPTION_FILTER_ALL", "Все файлы"},
      {"CAPTION_FILTER_IMG1", "Файлы изображений"},
      {"CAPTION_FILTER_IMG2", "Все изображения и фото"},
      {"MSG_CLEAR_IMG_LIST", "Вы действительно хотите очистить весь список фотографий?"},
      {"MSG_SAVE_PROJECT", "Файл проекта был изменен. Сохранить его?"},
      {"MSG_ERR_DOCOLLAGE", "Ошибка загрузки фотографий"},
      {"WWW_MAIN", "https://tessello.example.org/"},
      {"WWW_HELP", "https://tessello.example.org/help/"},
      {"WWW_SAMPLES", "https://tessello.example.org/samples/"},
      {"WWW_SUPPORT", "https://tessello.example.org/support/"},
      {"WWW_PROGRAMM_1", "https://tessello.example.org/programs/1/"},
      {"WWW_PROGRAMM_2", "https://tessello.example.org/programs/2/"},
      {"WWW_PROGRAMM_3", "https://tessello.example.org/programs/3/"},
      {"WWW_PROGRAMM_4", "https://tessello.example.org/programs/4/"},
  };
  return builtIn.value(QString::fromLatin1(key));
}

}  // namespace tessello

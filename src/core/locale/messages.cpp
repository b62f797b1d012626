#include "core/locale/messages.h"

#include <QHash>

namespace tessello {

const std::vector<MessageKey>& MessageKeys() {
  static const std::vector<MessageKey> keys = {
      {"URL", "WWW_MAIN", "https://tessello.example.org/"},
      {"URL", "WWW_HELP", "https://tessello.example.org/help/"},
      {"URL", "WWW_SAMPLES", "https://tessello.example.org/samples/"},
      {"URL", "WWW_SUPPORT", "https://tessello.example.org/support/"},
      {"URL", "WWW_PROGRAMM_1", "https://tessello.example.org/programs/1/"},
      {"URL", "WWW_PROGRAMM_2", "https://tessello.example.org/programs/2/"},
      {"URL", "WWW_PROGRAMM_3", "https://tessello.example.org/programs/3/"},
      {"URL", "WWW_PROGRAMM_4", "https://tessello.example.org/programs/4/"},

      {"CAPTIONS", "CAPTION_MAIN", "ТЕССЕЛЛО"},
      {"CAPTIONS", "CAPTION_CLOSE", "Закрыть"},
      {"CAPTIONS", "CAPTION_VERSION", "Версия"},
      {"CAPTIONS", "CAPTION_TEXT_DEF", "Текст надписи"},
      {"CAPTIONS", "CAPTION_WIZ_INFO_1", "Выбор типа автоматического коллажа..."},
      {"CAPTIONS", "CAPTION_WIZ_INFO_2", "Выбор варианта расположения фотографий для коллажа..."},
      {"CAPTIONS", "CAPTION_WIZ_INFO_3",
       "Здесь Вы можете составить список фотографий, из которых будет создан Автоматический "
       "коллаж..."},
      {"CAPTIONS", "CAPTION_WIZ_INFO_4", "Установка параметров формата коллажа..."},
      {"CAPTIONS", "CAPTION_FINISH", "Готово"},
      {"CAPTIONS", "CAPTION_NEXT", "Далее"},
      {"CAPTIONS", "CAPTION_EMPTY", "Пусто"},
      {"CAPTIONS", "CAPTION_TSLO", "Файл проекта"},
      {"CAPTIONS", "CAPTION_CANCEL", "Отмена"},
      {"CAPTIONS", "CAPTION_PHOTO_ADDED", "Добавлено фотографий"},
      {"CAPTIONS", "CAPTION_CANVAS_SIZE", "Размер холста"},
      {"CAPTIONS", "CAPTION_COUNT_IMAGES", "Количество изображений"},
      {"CAPTIONS", "CAPTION_LOADING", "Загрузка проекта..."},
      {"CAPTIONS", "CAPTION_DEFAULT_TSLO", "Проект1"},
      {"CAPTIONS", "CAPTION_SAVING", "Сохранение проекта..."},
      {"CAPTIONS", "CAPTION_AUTHOR", "Авторские права"},
      {"CAPTIONS", "CAPTION_PRINT", "Печать"},
      {"CAPTIONS", "CAPTION_ADD_PHOTOS", "Добавить фотографии"},
      {"CAPTIONS", "CAPTION_OPEN_PROJECT", "Открыть файл коллажа"},
      {"CAPTIONS", "CAPTION_SAVE_PROJECT", "Сохранить проект"},
      {"CAPTIONS", "CAPTION_OPEN_BACKGROUND", "Открыть изображение для фона коллажа"},

      {"VERSION136", "CAPTION_FILTER_TSLO", "Файлы проектов"},
      {"VERSION136", "CAPTION_FILTER_ALL", "Все файлы"},
      {"VERSION136", "CAPTION_FILTER_IMG1", "Файлы изображений"},
      {"VERSION136", "CAPTION_FILTER_IMG2", "Все изображения и фото"},
      {"VERSION136", "CAPTION_FILTER_PSD", "Файлы Photoshop"},
      {"VERSION136", "CAPTION_FILTER_JPG", "Файлы JPEG"},
      {"VERSION136", "CAPTION_FILTER_PNG", "Файлы PNG"},
      {"VERSION136", "CAPTION_FILTER_GIF", "Файлы GIF"},
      {"VERSION136", "CAPTION_FILTER_TIFF", "Файлы TIFF"},
      {"VERSION136", "CAPTION_FILTER_BMP", "Файлы BMP"},
      {"VERSION136", "CAPTION_FILTER_PDF", "Документы PDF"},

      {"MESSAGES", "MSG_CLEAR_IMG_LIST",
       "Вы действительно хотите очистить весь список фотографий?"},
      {"MESSAGES", "MSG_MASK_NOT_LOAD", "Не удалось загрузить файл формы коллажа"},
      {"MESSAGES", "MSG_MASK_FILL_1", "Очистить маску черным цветом?"},
      {"MESSAGES", "MSG_MASK_FILL_2", "Очистить маску белым цветом?"},
      {"MESSAGES", "MSG_MASK_NOT_TRASH", "Не удалось переместить форму в корзину"},
      {"MESSAGES", "MSG_SAVE_PROJECT", "Файл проекта был изменен. Сохранить его?"},
      {"MESSAGES", "MSG_NOT_PRINT", "Печать невозможна."},
      {"MESSAGES", "MSG_ERR_DOCOLLAGE", "Ошибка загрузки фотографий"},
      {"MESSAGES", "MSG_NOT_DRAG_1", "В данном виде коллажа перетаскивание фотографий невозможно."},
      {"MESSAGES", "MSG_NOT_DRAG_2",
       "Вы можете создать коллаж заново, выбрав пункт меню \"Коллаж - Генерировать коллаж\""},
      {"MESSAGES", "MSG_NOT_DRAG_3", "Перетаскивание на этот слой невозможно."},
      {"MESSAGES", "MSG_ERR_SAVECOLLAGE", "Ошибка при сохранении проекта"},
      {"MESSAGES", "MSG_ERR_OPENCOLLAGE", "Не удалось открыть проект"},
      {"MESSAGES", "MSG_NO_MKDIR_TEMP",
       "Не удается создать папку шаблонов, сохранение невозможно."},
      {"MESSAGES", "MSG_TEMPLATE_SAVE", "Сохранение шаблона завешено."},
      {"MESSAGES", "MSG_LIMIT_LAYERS",
       "Количество слоев слишком большое, необходимо соединить их. Продолжить?"},
      {"MESSAGES", "MSG_NOT_SAVE_IMAGE", "Сохранение изображения невозможно."},
      {"MESSAGES", "MSG_LANGUAGE_NEXT_START", "Язык программы изменится при следующем запуске."},
      {"MESSAGES", "MSG_RESTORE_AUTOSAVE",
       "Программа была закрыта, не сохранив изменения проекта. Восстановить их?"},
      {"MESSAGES", "MSG_PROJECT_DAMAGED",
       "Файл проекта повреждён. Открыть то, что удалось прочитать? Файл не будет перезаписан без "
       "вопроса"},
      {"MESSAGES", "MSG_SETTINGS_SET_ASIDE",
       "Файл настроек не удалось прочитать; он сохранён под другим именем, а программа запущена с "
       "настройками по умолчанию"},
      {"MESSAGES", "MSG_LANGUAGE_REFUSED",
       "Файл языка не может быть использован; показаны встроенные тексты"},
      {"MESSAGES", "MSG_MASK_BUILD_WITHOUT", "Построить коллаж без формы?"},
      {"MESSAGES", "MSG_NO_MEMORY_CANVAS",
       "Недостаточно памяти для холста %1 × %2 пикселей (%3 МБ)"},
      {"MESSAGES", "MSG_NO_MEMORY_LAYER",
       "Недостаточно памяти для слоя %1 × %2 пикселей (%3 МБ): %4"},
      {"MESSAGES", "MSG_NO_MEMORY_PHOTO", "Недостаточно памяти для чтения фотографии: %1"},
      {"MESSAGES", "MSG_NO_MEMORY_FILE",
       "Недостаточно памяти для записи изображения %1 × %2 пикселей (%3 МБ): %4"},

      {"MESSAGES", "CAPTION_LAYER_CACHE", "Кэш слоёв"},
      {"MESSAGES", "CAPTION_LAYER_CACHE_LIMIT", "Наибольший размер кэша, МБ (0 — не хранить):"},
      {"MESSAGES", "CAPTION_LAYER_CACHE_USED", "Сейчас занято: %1 МБ"},
      {"MESSAGES", "CAPTION_LAYER_CACHE_CLEAR", "Очистить кэш"},
      {"MESSAGES", "MSG_LAYER_CACHE_NOT_CLEARED", "Не удалось очистить кэш слоёв."},

      // The command line's own words.
      {"MESSAGES", "MSG_CLI_OPTION_TWICE", "%1 указан больше одного раза"},
      {"MESSAGES", "MSG_CLI_STDOUT_FORMAT",
       "-o - выводит картинку в стандартный вывод, и её вид задаёт --format (%1)"},
      {"MESSAGES", "MSG_CLI_FORMAT_ONLY_STDOUT",
       "--format нужен только с -o -: вид файла задаёт его расширение"},
      {"MESSAGES", "MSG_CLI_BAD_FORMAT", "--format %1: такой вид не пишется (%2)"},
      {"MESSAGES", "MSG_CLI_LEFT_OUT",
       "не вошли %1 из %2 фотографий: раскладка «%3» уложила %4 из них (её размер задают "
       "%5)"},
      {"MESSAGES", "MSG_CLI_UNREGISTERED", "Удалено: %1"},
      {"MESSAGES", "MSG_CLI_NOT_REGISTERED", "Тип файлов проекта не был зарегистрирован в %1"},

      // The desktop's launcher and file type; the launcher's name is the main window's title.
      {"Desktop", "Desktop.GenericName", "Редактор фотоколлажей"},
      {"Desktop", "Desktop.Comment", "Коллажи из множества фотографий"},
      {"Desktop", "Desktop.Keywords", "коллаж;фото;фотография;макет;монтаж;"},
      {"Desktop", "Desktop.MimeComment", "Файл проекта ТЕССЕЛЛО"},
  };
  return keys;
}

namespace {
const QHash<QString, int>& KeyIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto& keys = MessageKeys();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
      h.insert(QString::fromLatin1(keys[i].key), i);
    return h;
  }();
  return index;
}
}  // namespace

MessageTable::MessageTable() {
  for (const MessageKey& k : MessageKeys()) values_.push_back(QString::fromUtf8(k.builtIn));
}

void MessageTable::Load(const TextSource& source) {
  // Each load starts from the built-in texts, so loading again (another language) neither keeps
  // texts of the previous file nor composes CAPTION_TSLO twice.
  *this = MessageTable();
  const auto& keys = MessageKeys();
  if (source)
    for (std::size_t i = 0; i < keys.size(); ++i) values_[i] = source(keys[i], values_[i]);
  const int tslo = KeyIndex().value(QStringLiteral("CAPTION_TSLO"));
  values_[static_cast<std::size_t>(tslo)] += u' ' + Text(QStringLiteral("CAPTION_MAIN"));
}

QString MessageTable::Text(const QString& key) const {
  const auto it = KeyIndex().constFind(key);
  return it == KeyIndex().constEnd() ? QString() : values_[static_cast<std::size_t>(*it)];
}

QString MessageTable::ProjectFilter() const {
  return Text("CAPTION_FILTER_TSLO") + " (*.tslo)|*.tslo|" + Text("CAPTION_FILTER_ALL") +
         " (*.*)|*.*";
}

QString MessageTable::SaveImageFilter() const {
  return Text("CAPTION_FILTER_JPG") + "|*.jpg;*.jpeg|" + Text("CAPTION_FILTER_PNG") + "|*.png|" +
         Text("CAPTION_FILTER_GIF") + "|*.gif|" + Text("CAPTION_FILTER_TIFF") + "|*.tif;*.tiff|" +
         Text("CAPTION_FILTER_BMP") + "|*.bmp";
}

QString MessageTable::PsdFilter() const { return Text("CAPTION_FILTER_PSD") + " (*.psd)|*.psd"; }

QString MessageTable::PdfFilter() const { return Text("CAPTION_FILTER_PDF") + " (*.pdf)|*.pdf"; }

MessageTable& Messages() {
  static MessageTable table;
  return table;
}

QString MessageText(const char* key) { return Messages().Text(QString::fromLatin1(key)); }

}  // namespace tessello

/*
 * Holds the program's texts: a fixed table of section, key and built-in text, a hash from key to
 * table position, and a MessageTable whose values run parallel to that table. Load rebuilds the
 * values from the built-ins, lets a text source override each one, then appends the main caption
 * to the project-file caption. Text looks a key up through the hash, and the table returned by
 * Messages() serves every MessageText call. The filter methods join looked-up names with file
 * patterns into '|'-separated pairs of description and pattern.
 */
#include "core/locale/messages.h"

#include <QHash>

namespace tessello {

// An entry's position is its only link to its current text: KeyIndex maps the key to that
// position, and MessageTable::values_ keeps the text in the same slot. Each entry is section, key
// and built-in text. Keys are read as Latin-1 and texts as UTF-8, so a key should stay plain ASCII
// while a text may use any characters. The vector is a function-local static, built on the first
// call.
const std::vector<MessageKey>& MessageKeys() {
  // Placeholders %1, %2 and so on are filled by the caller with QString::arg in order; WayCollage,
  // for example, passes rows then cols to ERR_WAY_PHOTO_COUNT. Lookup in this file uses the key
  // alone. The section travels with each MessageKey to the text source given to Load, which can
  // use it to find the entry. Entries hold window captions, file-type filter names, dialog and
  // command-line messages, desktop launcher texts, and error reasons with their system-error
  // wordings.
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
      {"MESSAGES", "MSG_PHOTOS_SKIPPED",
       "Эти фотографии не удалось прочитать; коллаж построен без них:"},
      {"MESSAGES", "MSG_REPLACE_FILE", "Файл %1 уже существует. Заменить его?"},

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
      {"MESSAGES", "MSG_CLI_NO_PICTURES", "в папке %1 нет изображений"},
      {"MESSAGES", "MSG_CLI_PHOTO_NOT_FOUND", "фотография не найдена: %1"},
      {"MESSAGES", "MSG_CLI_FOLDER_MISSING", "нельзя записать %1: папки %2 нет"},
      {"MESSAGES", "MSG_CLI_CANNOT_WRITE", "нельзя записать %1: %2"},
      {"MESSAGES", "MSG_CLI_NO_TEMP_FOLDER", "не удаётся создать временную папку: %1"},
      {"MESSAGES", "MSG_CLI_NO_STDOUT", "не удаётся писать в стандартный вывод: %1"},
      {"MESSAGES", "MSG_CLI_STYLE_MISSING", "не задан --style (%1)"},
      {"MESSAGES", "MSG_CLI_TEMPLATE_NO_MASK",
       "шаблон %1 не называет форму (maskname); укажите --mask ФАЙЛ"},
      {"MESSAGES", "MSG_CLI_CANNOT_READ_TEMPLATE", "не удаётся прочитать шаблон %1: %2"},
      {"MESSAGES", "MSG_CLI_TEMPLATE_NOT_FOUND", "шаблон не найден: %1"},
      {"MESSAGES", "MSG_CLI_UNKNOWN_STYLE", "неизвестный стиль: %1"},
      {"MESSAGES", "MSG_CLI_UNKNOWN_OPTION", "неизвестный параметр: %1"},
      {"MESSAGES", "MSG_CLI_UNEXPECTED_ARGUMENT", "лишний аргумент: %1"},
      {"MESSAGES", "MSG_CLI_SEE_HELP", "%1 (см. %2)"},
      {"MESSAGES", "MSG_CLI_NO_TEMPLATE_FOLDER", "не удаётся создать папку шаблонов %1"},
      {"MESSAGES", "MSG_CLI_CANNOT_SAVE_TEMPLATE", "не удаётся сохранить шаблон в %1: %2"},
      {"MESSAGES", "MSG_CLI_PROJECT_MISSING", "не указан проект для вывода"},
      {"MESSAGES", "MSG_CLI_PROJECT_NOT_FOUND", "проект не найден: %1"},
      {"MESSAGES", "MSG_CLI_CANNOT_OPEN", "не удаётся открыть %1: %2"},
      {"MESSAGES", "MSG_CLI_UNKNOWN_COMMAND", "неизвестная команда: %1"},
      {"MESSAGES", "MSG_CLI_NO_MEMORY", "недостаточно памяти"},
      {"MESSAGES", "MSG_CLI_EXPECTS_BOOL", "ожидается 0 или 1"},
      {"MESSAGES", "MSG_CLI_EXPECTS_WHOLE", "ожидается целое число от %1 до %2"},
      {"MESSAGES", "MSG_CLI_EXPECTS_NUMBER", "ожидается число от %1 до %2"},

      // Files named at start or dropped on the start page that were not opened.
      {"MESSAGES", "MSG_NAMED_NOT_OPENED", "Не открыто:"},
      {"MESSAGES", "MSG_NAMED_MISSING", "%1 — нет такого файла или папки"},
      {"MESSAGES", "MSG_NAMED_NO_PICTURES", "%1 — в папке нет изображений"},
      {"MESSAGES", "MSG_NAMED_UNKNOWN", "%1 — не изображение и не проект"},
      {"MESSAGES", "MSG_NAMED_BESIDE_PROJECT", "%1 — открывается только проект %2"},
      {"MESSAGES", "MSG_NAMED_MORE", "…и ещё %1"},

      // The desktop's launcher and file type; the launcher's name is the main window's title.
      {"Desktop", "Desktop.GenericName", "Редактор фотоколлажей"},
      {"Desktop", "Desktop.Comment", "Коллажи из множества фотографий"},
      {"Desktop", "Desktop.Keywords", "коллаж;фото;фотография;макет;монтаж;"},
      {"Desktop", "Desktop.MimeComment", "Файл проекта ТЕССЕЛЛО"},

      // The reasons a failure gives, so a message names them in the chosen language.
      {"ERRORS", "ERR_FILE_TRUNCATED", "Файл %1 обрывается раньше конца"},
      {"ERRORS", "ERR_FILE_NOT_VALID", "Это не файл %1 или он повреждён"},
      {"ERRORS", "ERR_CANNOT_READ_FORMAT", "Не удаётся прочитать файл %1: %2"},
      {"ERRORS", "ERR_CANNOT_WRITE_FORMAT", "Не удаётся записать файл %1: %2"},
      {"ERRORS", "ERR_CANNOT_START_READER", "Не удаётся начать чтение файла %1"},
      {"ERRORS", "ERR_CANNOT_START_WRITER", "Не удаётся начать запись файла %1"},
      {"ERRORS", "ERR_UNSUPPORTED_VARIANT", "Эта разновидность файлов %1 не поддерживается: %2"},
      {"ERRORS", "ERR_UNSUPPORTED_DEPTH", "Файлы %1 с глубиной %2 бит на канал не поддерживаются"},
      {"ERRORS", "ERR_NO_MEMORY_FOR_ROWS", "Недостаточно памяти для строк файла %1"},
      {"ERRORS", "ERR_FILE_NO_PICTURE", "В файле %1 нет изображения"},
      {"ERRORS", "ERR_TOO_LARGE_FOR_FORMAT", "Изображение слишком велико для файла %1"},
      {"ERRORS", "ERR_NO_USABLE_PIXELS", "Из файла %1 не удалось получить изображение"},
      {"ERRORS", "ERR_DAMAGED_OR_UNSUPPORTED",
       "Файл %1 повреждён или относится к неподдерживаемой разновидности"},
      {"ERRORS", "ERR_FORMAT_PICTURE_TOO_LARGE", "Изображение %1 слишком велико: %2"},
      {"ERRORS", "ERR_UNKNOWN_HEADER_SIZE", "Неизвестный размер заголовка %1: %2"},
      {"ERRORS", "ERR_FILE_NO_PIXELS", "В файле %1 нет пикселей"},
      {"ERRORS", "ERR_COLOUR_MAP_TOO_LARGE", "Палитра файла %1 слишком велика"},
      {"ERRORS", "ERR_BAD_LINE_LENGTH", "В файле %1 неверная длина строки"},
      {"ERRORS", "ERR_BMP_VARIANT", "Файлы BMP с глубиной %1 бит и сжатием %2 не поддерживаются"},
      {"ERRORS", "ERR_BMP_RLE_TOP_DOWN", "Сжатый файл BMP не может храниться сверху вниз"},
      {"ERRORS", "ERR_PCX_LAYOUT", "Файлы PCX с %1 бит × %2 плоскостей не поддерживаются"},
      {"ERRORS", "ERR_PSD_COLOUR_MODE", "Цветовой режим PSD %1 не поддерживается"},
      {"ERRORS", "ERR_PSD_NO_CHANNELS", "В файле PSD не хватает цветовых каналов"},
      {"ERRORS", "ERR_PSD_NO_MERGED", "В файле PSD нет сведённого изображения"},
      {"ERRORS", "ERR_PSD_COMPRESSION", "Сжатие PSD %1 не поддерживается"},
      {"ERRORS", "ERR_PSD_BROKEN_ROW", "В файле PSD повреждена сжатая строка"},
      {"ERRORS", "ERR_GIF_NO_COLOURS", "В файле GIF нет таблицы цветов"},
      {"ERRORS", "ERR_J2K_NO_COMPONENTS", "В файле JPEG 2000 нет цветовых составляющих"},
      {"ERRORS", "ERR_J2K_BROKEN_COMPONENT", "В файле JPEG 2000 повреждена составляющая"},
      {"ERRORS", "ERR_NOT_RAW", "Это не файл RAW или файл камеры, которая не поддерживается"},
      {"ERRORS", "ERR_NO_READER", "Не установлена поддержка чтения файлов %1"},
      {"ERRORS", "ERR_CANNOT_WRITE_FILES", "Запись файлов %1 невозможна"},
      {"ERRORS", "ERR_CANNOT_WRITE_ROWS", "Файлы %1 нельзя записывать построчно"},
      {"ERRORS", "ERR_UNKNOWN_SAVE_TYPE", "Неизвестный тип файла для сохранения: \"%1\""},
      {"ERRORS", "ERR_PICTURE_OVER_LIMIT",
       "Изображение слишком велико: %1 × %2 пикселей (предел — %3 пикселей)"},
      {"ERRORS", "ERR_NO_MEMORY_FOR_PICTURE",
       "Недостаточно памяти для изображения %1 × %2 пикселей"},
      {"ERRORS", "ERR_FORMAT_NOT_SUPPORTED", "Этот формат изображений не поддерживается"},
      {"ERRORS", "ERR_UNKNOWN_FORMAT", "Неизвестный формат изображения"},
      {"ERRORS", "ERR_CONTENT_NOT_FORMAT",
       "Файл не является изображением %1 (его содержимое не подходит ни к одному известному "
       "формату)"},
      {"ERRORS", "ERR_FILE_UNREADABLE", "Файл не удаётся прочитать"},
      {"ERRORS", "ERR_FILE_EMPTY", "Файл пуст"},
      {"ERRORS", "ERR_CANNOT_READ_FILE", "Не удаётся прочитать %1: %2"},
      {"ERRORS", "ERR_NO_MEMORY_TO_READ", "Недостаточно памяти для чтения файла"},
      {"ERRORS", "ERR_FILE_NOT_FOUND", "Файл не найден: %1"},
      {"ERRORS", "ERR_NOT_REGULAR_FILE", "Это не обычный файл: %1"},
      {"ERRORS", "ERR_FILE_TOO_LARGE_BYTES", "Файл слишком велик: %1 байт: %2"},
      {"ERRORS", "ERR_NO_PIXELS", "В изображении нет пикселей: %1"},
      {"ERRORS", "ERR_PICTURE_ZERO_SIZE", "В изображении нет пикселей (%1 × %2)"},
      {"ERRORS", "ERR_NO_MEMORY_FOR", "Недостаточно памяти для %1"},
      {"ERRORS", "ERR_THUMBNAIL_EMPTY", "Миниатюра пуста"},
      {"ERRORS", "ERR_PICTURE_EMPTY", "Изображение пусто"},
      {"ERRORS", "ERR_COLLAGE_EMPTY", "Коллаж пуст"},
      {"ERRORS", "ERR_NO_MEMORY_TO_ENCODE", "Недостаточно памяти для записи изображения"},
      {"ERRORS", "ERR_NO_MEMORY_PSD", "Недостаточно памяти для записи файла Photoshop"},
      {"ERRORS", "ERR_LAYER_TOO_LARGE_PSD", "Слой слишком велик для файла Photoshop"},
      {"ERRORS", "ERR_NO_MEMORY_PDF", "Недостаточно памяти для PDF"},
      {"ERRORS", "ERR_CANNOT_WRITE_NO_MEMORY",
       "Не удаётся записать %1: недостаточно памяти для изображения"},
      {"ERRORS", "ERR_BAD_DPI", "%1 dpi — недопустимое разрешение для печати"},
      {"ERRORS", "ERR_VALUE_OUT_OF_RANGE", "%1: %2=%3 вне пределов %4..%5"},
      {"ERRORS", "ERR_VALUE_NOT_A_NUMBER", "%1=%2 — не число; взято %3"},
      {"ERRORS", "ERR_VALUE_CLAMPED", "%1=%2 вне пределов %3..%4; взято %5"},
      {"ERRORS", "ERR_CANNOT_CREATE_FOLDER", "%1: не удаётся создать папку"},
      {"ERRORS", "ERR_FOLDER_NAME_TAKEN", "%1: не удаётся создать папку, так уже называется файл"},
      {"ERRORS", "ERR_NO_APP_DATA_FOLDER", "Нет папки данных программы"},
      {"ERRORS", "ERR_NO_USER_DATA_FOLDER", "Нет папки данных пользователя"},
      {"ERRORS", "ERR_NO_MASK_FOLDER", "Нет папки данных программы, где хранить форму"},
      {"ERRORS", "ERR_NO_FILE_NAME", "Не указано имя файла"},
      {"ERRORS", "ERR_PROGRAM_FOLDER",
       "%1: это папка самой программы, в ней хранятся поставляемые шаблоны, формы и текстуры; "
       "выберите другую папку"},
      {"ERRORS", "ERR_FILE_TOO_LARGE", "%1: файл слишком велик"},
      {"ERRORS", "ERR_OUT_OF_MEMORY", "Недостаточно памяти"},
      {"ERRORS", "ERR_STOPPED", "Остановлено"},
      {"ERRORS", "ERR_NO_PROJECT_FILE", "Файл проекта не найден: %1"},
      {"ERRORS", "ERR_CANNOT_REPLACE", "Не удаётся заменить %1: %2"},
      {"ERRORS", "ERR_PHOTO_SIZE_ZERO", "Размер фотографий коллажа равен нулю"},
      {"ERRORS", "ERR_PHOTO_LAYER_TOO_LARGE", "Слой фотографии слишком велик (%1 x %2): %3"},
      {"ERRORS", "ERR_PHOTO_LAYER_NO_SIZE", "У слоя фотографии нет размера"},
      {"ERRORS", "ERR_SPIRAL_PHOTO_SIZE", "Недопустимый размер фотографий для спирального коллажа"},
      {"ERRORS", "ERR_CHAOS_PHOTO_SIZE", "Недопустимый размер фотографий для фигурного коллажа"},
      {"ERRORS", "ERR_ROOM_PHOTO_COUNT",
       "Недопустимое число фотографий для коллажа «комната»: %1 × %2"},
      {"ERRORS", "ERR_WAY_PHOTO_COUNT",
       "Недопустимое число фотографий для коллажа «дорога»: %1 × %2"},
      {"ERRORS", "ERR_INDEX_GRID_COUNT",
       "Для сетки нужны хотя бы 1 строка и 1 столбец (строк %1, столбцов %2)"},
      {"ERRORS", "ERR_MOSAIC_NO_ROOM",
       "%1 фото не помещаются на холсте %2 x %3 с промежутком %4 пикс.: уменьшите промежуток или "
       "увеличьте холст"},
      {"ERRORS", "ERR_UNPLANNED_LAYER",
       "При построении появился незапланированный слой; %1 не записан"},
      {"ERRORS", "ERR_FILE_SHRANK", "файл стал короче, пока его читали"},
      {"ERRORS", "ERR_SYS_NOT_FOUND", "Нет такого файла или папки"},
      {"ERRORS", "ERR_SYS_NOT_FOLDER", "Это не папка"},
      {"ERRORS", "ERR_SYS_IS_FOLDER", "Это папка"},
      {"ERRORS", "ERR_SYS_NO_PERMISSION", "Доступ запрещён"},
      {"ERRORS", "ERR_SYS_NOT_PERMITTED", "Операция не разрешена"},
      {"ERRORS", "ERR_SYS_READ_ONLY", "Файловая система доступна только для чтения"},
      {"ERRORS", "ERR_SYS_NO_SPACE", "На устройстве не осталось места"},
      {"ERRORS", "ERR_SYS_QUOTA", "Превышена дисковая квота"},
      {"ERRORS", "ERR_SYS_FILE_TOO_BIG", "Файл слишком велик"},
      {"ERRORS", "ERR_SYS_NO_MEMORY", "Недостаточно памяти"},
      {"ERRORS", "ERR_SYS_EXISTS", "Файл уже существует"},
      {"ERRORS", "ERR_SYS_IO", "Ошибка ввода-вывода"},
      {"ERRORS", "ERR_SYS_NAME_TOO_LONG", "Слишком длинное имя файла"},
      {"ERRORS", "ERR_SYS_LOOP", "Слишком много уровней символических ссылок"},
      {"ERRORS", "ERR_SYS_BUSY", "Устройство или ресурс занято"},
      {"ERRORS", "ERR_OUTPUT_IS_FOLDER", "%1: это папка, а не файл; она остаётся как есть"},
      {"ERRORS", "ERR_OUTPUT_IS_FIFO",
       "%1: это канал (FIFO), а не обычный файл; он остаётся как есть"},
      {"ERRORS", "ERR_OUTPUT_IS_DEVICE",
       "%1: это устройство, а не обычный файл; оно остаётся как есть"},
      {"ERRORS", "ERR_OUTPUT_IS_SOCKET", "%1: это сокет, а не обычный файл; он остаётся как есть"},
      {"ERRORS", "ERR_OUTPUT_NOT_REGULAR", "%1: это не обычный файл; он остаётся как есть"},
      {"ERRORS", "ERR_NOT_OPEN_FOR_WRITING", "%1: файл не открыт для записи"},
      {"ERRORS", "ERR_MASK_NOT_NAMED", "Не указан файл формы коллажа"},
      {"ERRORS", "ERR_MASK_PICTURE_EMPTY", "%1: в изображении формы нет пикселей"},
      {"ERRORS", "ERR_MASK_NO_FREE_AREA",
       "%1: в форме нет свободного места (ни одного тёмного пикселя)"},
      {"ERRORS", "ERR_CANNOT_REMOVE_FILE", "%1: не удаётся удалить файл"},
      {"ERRORS", "ERR_CACHE_KEY_TOO_LONG", "%1: ключ слоя в кэше слишком длинный"},
      {"ERRORS", "ERR_CACHE_CANNOT_COMPRESS", "%1: не удаётся сжать слой для кэша"},
      {"ERRORS", "ERR_NOT_A_PROJECT",
       "%1: это не проект Tessello (нет раздела [Collage] с известным типом коллажа)"},
      {"ERRORS", "ERR_NOT_A_PROJECT_BINARY", "%1: это не проект Tessello (не текстовый файл)"},
      {"ERRORS", "ERR_PROJECT_SECTION_MISSING", "%1: нет раздела [%2]"},
      {"ERRORS", "ERR_PROJECT_KEY_MISSING", "%1: нет ключа %2 в разделе [%3]"},
      {"ERRORS", "ERR_NOT_A_TEXT_FILE", "%1: это не текстовый файл"},
  };
  // Returned by reference to the one static vector; the callers in this file bind it as a const
  // reference.
  return keys;
}

namespace {
// Maps each key to its position in MessageKeys(). It is built once, on first use, through a lambda
// run by function-local static initialisation, which runs once even if first calls race.
const QHash<QString, int>& KeyIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto& keys = MessageKeys();
    // If a key were listed twice, QHash::insert would replace the earlier index, so the later
    // entry would be the one found.
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
      h.insert(QString::fromLatin1(keys[i].key), i);
    return h;
  }();
  return index;
}
}  // namespace

// Starts with every built-in text in table order, so values_[i] belongs to MessageKeys()[i]. The
// project-file caption is composed only in Load, so before any Load, Text("CAPTION_TSLO") gives
// just the bare built-in caption.
MessageTable::MessageTable() {
  for (const MessageKey& k : MessageKeys()) values_.push_back(QString::fromUtf8(k.builtIn));
}

void MessageTable::Load(const TextSource& source) {
  // Each load starts from the built-in texts, so loading again (another language) neither keeps
  // texts of the previous file nor composes CAPTION_TSLO twice.
  *this = MessageTable();
  // The source receives each MessageKey together with its built-in text and returns the text to
  // use, so returning the second argument keeps the default. A source that tests false leaves
  // every built-in in place.
  const auto& keys = MessageKeys();
  if (source)
    for (std::size_t i = 0; i < keys.size(); ++i) values_[i] = source(keys[i], values_[i]);
  // CAPTION_TSLO is in the table, so the hash finds it. value() would return 0 for a missing key.
  const int tslo = KeyIndex().value(QStringLiteral("CAPTION_TSLO"));
  // Runs after the source, so it appends the loaded CAPTION_MAIN: the project-file caption becomes
  // its own text, a space, then the main caption. Because the constructor reset comes first, a
  // second Load appends the main caption only once.
  values_[static_cast<std::size_t>(tslo)] += u' ' + Text(QStringLiteral("CAPTION_MAIN"));
}

// An unknown key gives an empty QString rather than an error, so a misspelt key shows up as blank
// text.
QString MessageTable::Text(const QString& key) const {
  const auto it = KeyIndex().constFind(key);
  // The index from the hash is always within values_, because the constructor filled values_ from
  // the same table the hash was built from.
  return it == KeyIndex().constEnd() ? QString() : values_[static_cast<std::size_t>(*it)];
}

// Pairs of description and pattern joined by '|'. With the built-in texts this yields "Файлы
// проектов (*.tslo)|*.tslo|Все файлы (*.*)|*.*", which is two pairs.
QString MessageTable::ProjectFilter() const {
  return Text("CAPTION_FILTER_TSLO") + " (*.tslo)|*.tslo|" + Text("CAPTION_FILTER_ALL") +
         " (*.*)|*.*";
}

// Five pairs, in the order JPEG, PNG, GIF, TIFF, BMP. Unlike the other filters, these descriptions
// carry no pattern in brackets. JPEG and TIFF each list two extensions, separated by ';'.
QString MessageTable::SaveImageFilter() const {
  return Text("CAPTION_FILTER_JPG") + "|*.jpg;*.jpeg|" + Text("CAPTION_FILTER_PNG") + "|*.png|" +
         Text("CAPTION_FILTER_GIF") + "|*.gif|" + Text("CAPTION_FILTER_TIFF") + "|*.tif;*.tiff|" +
         Text("CAPTION_FILTER_BMP") + "|*.bmp";
}

// One pair, for .psd files.
QString MessageTable::PsdFilter() const { return Text("CAPTION_FILTER_PSD") + " (*.psd)|*.psd"; }

// One pair, for .pdf files.
QString MessageTable::PdfFilter() const { return Text("CAPTION_FILTER_PDF") + " (*.pdf)|*.pdf"; }

// The shared table, built with the built-in texts on the first call. A Load on it changes what
// every later Text and MessageText call returns.
MessageTable& Messages() {
  static MessageTable table;
  return table;
}

// Shortcut for code that names keys as C strings. The key is read as Latin-1, and an unknown key
// yields an empty QString.
QString MessageText(const char* key) { return Messages().Text(QString::fromLatin1(key)); }

}  // namespace tessello

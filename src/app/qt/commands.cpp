// The menu bar: every command of the program with its Russian caption and accelerator.
#include "app/qt/commands.h"

namespace quadrill {

namespace {

using K = MenuEntryKind;

constexpr MenuEntry C(int id, const char *caption, const char *shortcut = "", bool checkable = false) {
  return {K::Command, id, caption, shortcut, checkable};
}
constexpr MenuEntry Check(int id, const char *caption, const char *shortcut = "") {
  return C(id, caption, shortcut, true);
}
constexpr MenuEntry Sub(const char *caption) {
  return {K::Submenu, 0, caption, "", false};
}
constexpr MenuEntry End() {
  return {K::EndSubmenu, 0, "", "", false};
}
constexpr MenuEntry Sep() {
  return {K::Separator, 0, "", "", false};
}

constexpr MenuEntry kMenu[] = {
    Sub("&Файл"),
    C(cmd::FileNew, "&Создать кроссворд", "Ctrl+N"),
    C(cmd::FileOpen, "&Открыть кроссворд...", "Ctrl+O"),
    C(cmd::FileClose, "&Закрыть"),
    C(cmd::FileSave, "&Сохранить", "Ctrl+S"),
    C(cmd::FileSaveAs, "Сохранить &как..."),
    C(cmd::FileSaveCopyAs, "Сохранить &копию как..."),
    Sep(),
    C(cmd::Properties, "С&войства"),
    C(cmd::Achievements, "&Достижения"),
    Sep(),
    C(cmd::FilePrint, "&Печать...", "Ctrl+P"),
    C(cmd::FilePrintPreview, "Пред&варительный просмотр"),
    C(cmd::FileSend, "Отправит&ь..."),
    Sep(),
    {K::RecentFiles, cmd::RecentFirst, "", "", false},
    Sep(),
    C(cmd::Exit, "В&ыход"),
    End(),

    Sub("&Правка"),
    C(cmd::Undo, "&Отменить", "Ctrl+Z"),
    C(cmd::Redo, "&Повторить", "Ctrl+Y"),
    Sep(),
    C(cmd::Cut, "&Вырезать", "Ctrl+X"),
    C(cmd::Copy, "&Копировать", "Ctrl+C"),
    C(cmd::Paste, "Вст&авить", "Ctrl+V"),
    C(57632, "&Очистить", "Del"),
    C(cmd::SelectAll, "Выделить &всё", "Ctrl+A"),
    Sep(),
    C(32801, "&Импорт картинки..."),
    C(32777, "Очистить &картинку"),
    C(40074, "Обратить &цвета"),
    C(40091, "Пересчитать &числа"),
    C(40002, "&Размеры кроссворда..."),
    C(40072, "Обр&езать картинку"),
    End(),

    Sub("&Вид"),
    Check(cmd::ToolBar, "&Стандартная"),
    Check(cmd::StatusBar, "Строка &состояния"),
    Check(32780, "&Размеры и масштаб"),
    Check(32783, "&Палитра"),
    Check(cmd::StatisticsBar, "С&татистика"),
    Check(40100, "Панель &буфера обмена"),
    Check(40101, "Панель &вариантов решения"),
    C(40085, "&Настройка панелей инструментов..."),
    Sep(),
    C(40080, "Масштаб&+", "Ctrl++"),
    C(40081, "Масштаб&-", "Ctrl+-"),
    C(40082, "Весь &я/к"),
    Check(40088, "Показать &сетку"),
    Sep(),
    Check(cmd::FullScreen, "Во весь &экран"),
    Check(40063, "Окно &навигатора"),
    End(),

    Sub("&Кроссворд"),
    Check(cmd::SolveByHand, "&Решить кроссворд", "F7"),
    Check(cmd::EditPicture, "Редактировать &картинку"),
    Check(cmd::EditNumbers, "Редактировать &числа"),
    Sep(),
    Check(cmd::Pause, "Пау&за", "Pause"),
    C(cmd::Hint, "По&дсказка", "F2"),
    Check(40066, "Решение карандашом"),
    Check(40092, "Прямоугольник"),
    Check(40093, "Пиксель"),
    Check(40067, "Подсказать строку"),
    Check(40068, "Подсказать столбец"),
    Check(40069, "Режим предположений", "F9"),
    C(40070, "Принять предположения", "F10"),
    C(40071, "Отменить предположения", "F11"),
    C(40073, "Поставить крестики"),
    Sep(),
    Sub("Решение"),
    C(cmd::StartSolve, "&Начать", "Ctrl+F5"),
    C(cmd::ContinueSolve, "&Продолжить", "F5"),
    C(cmd::StopSolve, "&Остановить", "Shift+F5"),
    Check(cmd::FullAnalysis, "По&лный анализ", "F8"),
    End(),
    Sub("Вариант решения"),
    C(cmd::NextVariant, "&Следующий", "PgDown"),
    C(cmd::PrevVariant, "&Предыдущий", "PgUp"),
    End(),
    Sep(),
    C(cmd::Style, "&Стиль"),
    End(),

    Sub("&Сервис"),
    C(cmd::Options, "&Параметры..."),
    C(cmd::DefaultStyle, "&Стиль по умолчанию"),
    Check(cmd::SeveralPuzzles, "Разрешать открывать несколько кроссвордов одновременно"),
    Check(cmd::AutoJump, "Автопереход на следующую ячейку"),
    Sep(),
    C(40094, "&Игроки..."),
    C(40097, "Статистика &игрока..."),
    End(),

    Sub("&Окно"),
    C(cmd::WindowCascade, "&Каскадом"),
    C(cmd::WindowTile, "&Мозаикой"),
    Check(cmd::WindowSplit, "&Разделить"),
    End(),

    Sub("&Справка"),
    C(40064, "&Правила решения"),
    C(40058, "Совет &дня"),
    C(40057, "Горячие &клавиши..."),
    C(32803, "&Вызов справки", "F1"),
    Sep(),
    C(32804, "&Домашняя страница"),
    C(40089, "&Скачать кроссворды из Интернета"),
    Sep(),
    C(cmd::About, "&О программе"),
    End(),
};

}  // namespace

std::span<const MenuEntry> MenuTable() {
  return kMenu;
}

}  // namespace quadrill

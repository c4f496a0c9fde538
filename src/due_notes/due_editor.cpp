/*
 * Runs a modal editor for one due-reminder item. OpenDueEditor loads the window and SetUpDueEditor
 * creates the shared EditorContext and binds events; the window's Created event then calls
 * LoadDueEditor, which lays out the window, resets the fields, fills three pick lists from the
 * database and, for a selected row, loads it. DuePage()'s SelectedDueId and copy flags choose
 * between add, modify and copy-as-new. SaveDueRecord validates, inserts or updates through the due
 * connection and updates the page's rows; after an add it clears the form for the next entry, and
 * after a modify it closes the window. The load, reset, fill and save functions return early when
 * no context exists, that is, when no editor is open.
 */
#include "due_notes/due_editor.h"

#include <memory>
#include <string>
#include <string_view>

#include "common/text_routines.h"
#include "due_notes/due_panel.h"
#include "due_notes/due_statements.h"
#include "platform/clock/clock.h"
#include "platform/db/db.h"
#include "platform/ui/routines.h"
#include "platform/ui/units.h"
#include "platform/ui/window.h"
#include "reminders/store/calendar.h"
#include "reminders/store/reminder_record.h"
#include "shell/data_files.h"
#include "shell/framed_window.h"
#include "shell/password_gate.h"
#include "shell/ui_state.h"
#include "ui/date_time_fields.h"
#include "ui/skin_painter.h"

namespace workmemo {

namespace ui = platform::ui;

namespace {

constexpr int kWidth = 856;
constexpr int kHeight = 460;
constexpr int kCalendarLeft = 31;
constexpr int kCalendarTop = 75;
// Slack for the progress range check: text that parses to 100 passes, and so does a value only
// this far past either end; 100.5 fails.
constexpr double kTolerance = 0.0000001;

constexpr char kAddTitle[] = "添加到期提醒";
constexpr char kModifyTitle[] = "修改到期提醒";
constexpr std::string_view kCustomerBox = "客户名称框";
constexpr std::string_view kTypeBox = "项目类型框";
constexpr std::string_view kNameBox = "项目名称框";
constexpr std::string_view kProgressBox = "完成进度框";
constexpr std::string_view kRemarkBox = "备注框";

// A box with the pick list under it and the button that drops the list down.
struct PickedField {
  std::string_view box;
  std::string_view combo;
  std::string_view button;
};
// BindEvents wires each row: clicking its button drops its list down, and choosing an item copies
// that item's text into the box.
constexpr PickedField kPickedFields[] = {
    {kCustomerBox, "客户名称组合框", "客户名称下拉按钮"},
    {kTypeBox, "项目类型组合框", "项目类型下拉按钮"},
    {kNameBox, "项目名称组合框", "项目名称下拉按钮"},
    {kProgressBox, "完成进度组合框", "完成进度下拉按钮"},
};

// Enter moves along the form in this order; the last box hands on to the remark.
constexpr std::string_view kEnterOrder[] = {"年框1", "月框1", "日框1", kCustomerBox, kTypeBox,
                                            kNameBox, kProgressBox, kRemarkBox};

// The start date's boxes (suffix "") and the due date's (suffix "1"); the time boxes only
// serve the date check.
struct DateSet {
  const char* suffix;
  const char* calendarButton;
};
// The field numbers ToggleCalendar stores (1 for this set, 2 for the due set) are what CalendarSet
// maps back to a set.
constexpr DateSet kStartDate = {"", "月历下拉按钮1"};
constexpr DateSet kDueDate = {"1", "月历下拉按钮2"};

// Owned by Context(). The window pointer does not own the window; whoever called SetUpDueEditor
// keeps it alive.
struct EditorContext {
  ui::Window* window = nullptr;
  SkinPainter painter;  // DueEditorWindowPainter
  DropDownDatePicker picker;  // DueDatePicker
  // The date the start boxes show for a loaded row that has no start date (an imported one
  // can lack it); empty when the row has one. Left at that, the start date stays none.
  std::string noStartDateShownAs;
};

// A function-local static that outlives each window. It is null while no editor is open, and
// OpenDueEditor uses that as its one-at-a-time guard.
std::unique_ptr<EditorContext>& Context() {
  static std::unique_ptr<EditorContext> context;
  return context;
}

// Dereferences the context without a check, so it must only run while an editor exists.
ui::Unit& Box(std::string_view name) { return Context()->window->Unit(name); }
// For example, the due set's suffix "1" turns the year kind into the due date's year box name.
ui::Unit& DateBox(const DateSet& set, std::string_view kind) {
  return Box(std::string(kind) + set.suffix);
}
template <class T>
T& UnitAs(std::string_view name) {
  return Context()->window->UnitAs<T>(name);
}

void CorrectDateSet(const DateSet& set) {
  CorrectDateTimeFields(DateBox(set, "年框"), DateBox(set, "月框"), DateBox(set, "日框"), DateBox(set, "时框"),
                        DateBox(set, "分框"), DateBox(set, "秒框"));
}

void CorrectBothDates() {
  CorrectDateSet(kStartDate);
  CorrectDateSet(kDueDate);
}

// Writes only the three date boxes and leaves the time boxes as they are. Month and day go through
// PadTwoDigits.
void WriteDate(const DateSet& set, double date) {
  const DateTimeParts p = SplitDateTime(date);
  DateBox(set, "年框").SetText(std::to_string(p.year));
  DateBox(set, "月框").SetText(PadTwoDigits(p.month));
  DateBox(set, "日框").SetText(PadTwoDigits(p.day));
}

// This is raw box text, used as a comparison key for noStartDateShownAs. Both the load and the
// save take it after CorrectBothDates, so that the same date gives the same text.
std::string DateText(const DateSet& set) {
  return DateBox(set, "年框").Text() + "-" + DateBox(set, "月框").Text() + "-" + DateBox(set, "日框").Text();
}

// The date of a set's boxes at 00:00:00.
double ReadDate(const DateSet& set) {
  return MakeDateTime(TextToInteger(DateBox(set, "年框").Text()), TextToInteger(DateBox(set, "月框").Text()),
                      TextToInteger(DateBox(set, "日框").Text()), 0, 0, 0);
}

// The start date to store: none while the boxes still show what a row without one loaded as.
double StartDateToStore() {
  // Any edit to a start box changes this text, and the typed date is then stored instead of none.
  const std::string& shown = Context()->noStartDateShownAs;
  if (!shown.empty() && DateText(kStartDate) == shown) return 0;
  return ReadDate(kStartDate);
}

// Any value other than 2 selects the start set.
const DateSet& CalendarSet() { return DueEditor().DueEditorDateField == 2 ? kDueDate : kStartDate; }

// The set is corrected first so that the picker opens on a valid date. The field is recorded
// before the open check, so a click on either button while the picker is open closes it but still
// switches which set later presses write to.
void ToggleCalendar(const DateSet& set, int field) {
  CorrectDateSet(set);
  DropDownDatePicker& picker = Context()->picker;
  picker.MoveTo(kCalendarLeft, kCalendarTop);
  DueEditor().DueEditorDateField = field;
  if (picker.IsOpen()) {
    picker.Close();
    return;
  }
  picker.OpenAt(DateBox(set, "年框"), DateBox(set, "月框"), DateBox(set, "日框"));
}

// A list emptied and given every value of a distinct query, in the order the engine gives.
int FillCombo(ui::ComboBox& combo, const std::string& sql, std::string_view column) {
  ProgramDatabases& db = Databases();
  combo.ClearItems();
  db.DueRecordSet.Open(db.DueConnection, sql);
  for (db.DueRecordSet.MoveFirst(); !db.DueRecordSet.Eof(); db.DueRecordSet.MoveNext()) {
    combo.AddItem(db.DueRecordSet.Text(column));
  }
  return combo.ItemCount();
}

// Runs after a successful save so that typed values can be picked next time. The progress list is
// not taught.
void LearnPickedValues() {
  AddComboItemIfMissing(Box(kNameBox).Text(), UnitAs<ui::ComboBox>("项目名称组合框"));
  AddComboItemIfMissing(Box(kTypeBox).Text(), UnitAs<ui::ComboBox>("项目类型组合框"));
  AddComboItemIfMissing(Box(kCustomerBox).Text(), UnitAs<ui::ComboBox>("客户名称组合框"));
}

// The fields checked in order; the first failure's message, or none.
const char* ValidationMessage() {
  if (Box(kNameBox).Text().empty()) return "请输入项目名称！";
  if (Box(kTypeBox).Text().empty()) return "请输入项目类型！";
  const std::string progress = Box(kProgressBox).Text();
  if (progress.empty()) return "请输入项目进度！";
  const double value = TextToNumber(progress);
  // Uses TextToNumber, so fractional text is checked as a number. The customer box is not checked
  // and may be saved empty.
  if (value > 100 + kTolerance || value < -kTolerance) return "进度数值只能在0~100之间！";
  return nullptr;
}

void LayOut() {
  ui::Window& w = *Context()->window;
  w.Resize(kWidth, kHeight);
  ui::Unit& close = w.Unit("关闭按钮");
  // Pins the close button 3 px from the top-right corner: with the 856 width and a 20-wide button,
  // x is 833.
  close.Move(kWidth - close.Width() - 3, 3);
  EditorContext& ctx = *Context();
  ctx.picker.Bind(w.Unit("月历外形框"), w.UnitAs<ui::DrawPanel>("月历画板"), w.UnitAs<ui::DrawPanel>("月历画板1"));
  ctx.picker.MoveTo(kCalendarLeft, kCalendarTop);
  PaintFramedShellWindow(ctx.painter, w, Ui().LabelFontSize);
}

void BindEvents(ui::Window& w) {
  using ui::Event;
  // Wraps a no-argument action as a click handler. The handlers look units up by name through
  // Context() when they run, so they hold no unit references.
  auto click = [&w](std::string_view unit, std::function<void()> action) {
    w.On(unit, Event::Clicked, [action = std::move(action)](ui::EventArgs&) { action(); });
  };
  click("到期提醒确认按钮", SaveDueRecord);
  ui::Window* self = &w;
  click("到期提醒取消按钮", [self] { self->Close(); });
  click("关闭按钮", [self] { self->Close(); });

  // Stops one short of the end because each box hands on to the next, so the remark box gets no
  // Enter handler. Key 13 is Enter; marking it handled keeps the box from also acting on it.
  for (std::size_t i = 0; i + 1 < std::size(kEnterOrder); ++i) {
    w.On(kEnterOrder[i], Event::KeyDown, [next = kEnterOrder[i + 1]](ui::EventArgs& a) {
      if (a.key != 13) return;
      a.handled = true;
      Box(next).SetFocus();
    });
  }
  for (const DateSet* set : {&kStartDate, &kDueDate}) {
    for (const char* kind : {"年框", "月框", "日框"}) {
      const std::string name = std::string(kind) + set->suffix;
      // Selecting everything on mouse-up lets typing replace the whole value.
      w.On(name, Event::LeftUp, [name](ui::EventArgs&) { UnitAs<ui::EditBox>(name).SelectAll(); });
      // Leaving any date box corrects both sets, not just the box's own.
      w.On(name, Event::FocusLost, [](ui::EventArgs&) { CorrectBothDates(); });
    }
  }
  for (const PickedField& f : kPickedFields) {
    click(f.button, [combo = f.combo] { ui::DropDownComboBox(UnitAs<ui::ComboBox>(combo)); });
    w.On(f.combo, Event::Changed, [f](ui::EventArgs&) {
      const auto& combo = UnitAs<ui::ComboBox>(f.combo);
      Box(f.box).SetText(combo.ItemText(combo.CurrentIndex()));
    });
  }
  w.On(kRemarkBox, Event::RightDown, [](ui::EventArgs&) { UnitAs<ui::Menu>("菜单").PopupAtPointer(); });
  click("复制", [] { UnitAs<ui::RichEditBox>(kRemarkBox).Copy(); });
  click("粘贴", [] { UnitAs<ui::RichEditBox>(kRemarkBox).Paste(); });

  click(kStartDate.calendarButton, [] { ToggleCalendar(kStartDate, 1); });
  click(kDueDate.calendarButton, [] { ToggleCalendar(kDueDate, 2); });
  w.On("月历画板", Event::LeftDown, [](ui::EventArgs& a) {
    const DateSet& set = CalendarSet();
    // Writes the pressed day into whichever set the last toggle chose.
    Context()->picker.Press(a.x, a.y, DateBox(set, "年框"), DateBox(set, "月框"), DateBox(set, "日框"));
  });
  w.On("月历画板", Event::MouseMove, [](ui::EventArgs& a) { Context()->picker.Hover(a.x, a.y); });

  // Loading waits for Created, so it runs with the window built and the context already set.
  w.On({}, Event::Created, [](ui::EventArgs&) { LoadDueEditor(); });
  // Dropping the context here lets OpenDueEditor accept the next editor. Clearing the month flag
  // keeps the next open from being taken as a copy.
  w.On({}, Event::Destroying, [](ui::EventArgs&) {
    // The year flag is left to the page's openers, which set both.
    DuePage().CopyAddOneMonth = 0;
    if (!Context()) return;
    Context()->painter.ClearSprites();
    Context().reset();
  });
}

}  // namespace

// Function-local static that outlives each window, so EditedDueRecord keeps the last row loaded or
// saved.
DueEditorState& DueEditor() {
  static DueEditorState state;
  return state;
}

void OpenDueEditor() {
  if (Context()) return;  // one editor at a time
  // The window's owner is this function. The context is reset before the window is destroyed at
  // return, so it never points at a freed window.
  std::unique_ptr<ui::Window> window = ui::Window::Load("DueEditorWindow");
  SetUpDueEditor(*window);
  window->OpenModal();
  // The end of the program ends the loop without closing the window, which goes here.
  Context().reset();
}

void SetUpDueEditor(ui::Window& window) {
  // Replaces any earlier context, so an open editor's state would be lost.
  Context() = std::make_unique<EditorContext>();
  Context()->window = &window;
  BindEvents(window);
}

ui::Window* DueEditorWindow() { return Context() ? Context()->window : nullptr; }

void LoadDueEditor() {
  if (!Context()) return;
  LayOut();
  // The reset fills the type box from the old list; the fill that follows clears it. An added item
  // therefore starts with an empty type.
  ResetDueEditorFields();
  FillDueEditorCombos();
  DuePanelState& page = DuePage();
  ui::Unit& title = Box("标题标签");
  // An id of zero or less means adding.
  if (page.SelectedDueId <= 0) {
    title.SetText(kAddTitle);
    return;
  }
  LoadDueRecordIntoEditor();
  title.SetText(kModifyTitle);
  // Only a copy continues past here. When both flags are set, the month wins.
  if (page.CopyAddOneMonth != 1 && page.CopyAddOneYear != 1) return;
  // A copy: saved as a new item, due a month (or a year) after the copied one.
  page.SelectedDueId = 0;
  const int part = page.CopyAddOneMonth == 1 ? DatePart::Month : DatePart::Year;
  WriteDate(kDueDate, AddToDate(ReadDate(kDueDate), part, 1));
  // The dates are corrected again because the shifted due date was written without correction.
  CorrectBothDates();
  title.SetText(kAddTitle);
}

void ResetDueEditorFields() {
  if (!Context()) return;
  // Cleared so that a fresh form stores its start date rather than none.
  Context()->noStartDateShownAs.clear();
  const double today = platform::clock::Now();
  for (const DateSet* set : {&kStartDate, &kDueDate}) {
    WriteDate(*set, today);
    for (const char* kind : {"时框", "分框", "秒框"}) DateBox(*set, kind).SetText("00");
  }
  CorrectBothDates();
  for (std::string_view box : {kCustomerBox, kNameBox, kTypeBox, kRemarkBox}) Box(box).SetText({});
  Box(kProgressBox).SetText("0");
  // The first item of the type list, as it stands before FillDueEditorCombos refills it.
  Box(kTypeBox).SetText(UnitAs<ui::ComboBox>("项目类型组合框").ItemText(0));
}

void FillDueEditorCombos() {
  if (!Context()) return;
  // Name and customer boxes are cleared only when their list got items; otherwise they keep their
  // text.
  if (FillCombo(UnitAs<ui::ComboBox>("项目名称组合框"), due_sql::ProjectNames(), "xmmc1") > 0) {
    Box(kNameBox).SetText({});
  }
  // Nothing is chosen in a freshly filled list: the type box is left empty.
  FillCombo(UnitAs<ui::ComboBox>("项目类型组合框"), due_sql::ProjectTypes(), "xmlx1");
  Box(kTypeBox).SetText({});
  if (FillCombo(UnitAs<ui::ComboBox>("客户名称组合框"), due_sql::CustomerNames(), "khmc1") > 0) {
    Box(kCustomerBox).SetText({});
  }
}

void LoadDueRecordIntoEditor() {
  if (!Context()) return;
  ProgramDatabases& db = Databases();
  platform::db::RecordSet& records = db.DueRecordSet;
  records.Open(db.DueConnection, due_sql::OneRow(DuePage().SelectedDueId));
  DueRows rows;
  // With no row, the form keeps the values the reset gave it.
  if (LoadDueRows(records, rows) == 0) return;
  // Rewinds before reading the start date from the record set's own ksdate column.
  records.MoveFirst();
  const double start = records.DateTime("ksdate");
  WriteDate(kStartDate, start);
  DueRecordRow& edited = DueEditor().EditedDueRecord;
  edited = rows.front();
  WriteDate(kDueDate, edited.dqdate);
  Box(kCustomerBox).SetText(edited.khmc);
  Box(kNameBox).SetText(edited.xmmc);
  Box(kTypeBox).SetText(edited.xmlx);
  Box(kRemarkBox).SetText(edited.bz);
  Box(kProgressBox).SetText(edited.wcjd);
  CorrectBothDates();
  // Recorded after the correction so that the text matches what DateText gives at save time.
  if (start == 0) Context()->noStartDateShownAs = DateText(kStartDate);
}

void SaveDueRecord() {
  if (!Context()) return;
  // Corrected before validation and before reading, so the stored dates match what the boxes show
  // after focus-loss correction.
  CorrectBothDates();
  if (const char* message = ValidationMessage()) {
    ShowDueMessage(message);
    return;
  }
  due_sql::DueItem item;
  item.dqdate = ReadDate(kDueDate);
  item.ksdate = StartDateToStore();
  item.khmc = Box(kCustomerBox).Text();
  item.xmlx = Box(kTypeBox).Text();
  item.xmmc = Box(kNameBox).Text();
  // The progress is stored as an integer, so the row's text form comes from that integer.
  item.wcjd = TextToInteger(Box(kProgressBox).Text());
  item.bz = Box(kRemarkBox).Text();
  const double now = platform::clock::Now();
  DueRecordRow& edited = DueEditor().EditedDueRecord;
  edited.dqdate = item.dqdate;
  edited.khmc = item.khmc;
  edited.xmlx = item.xmlx;
  edited.xmmc = item.xmmc;
  edited.wcjd = std::to_string(item.wcjd);
  edited.bz = item.bz;

  ProgramDatabases& db = Databases();
  DuePanelState& page = DuePage();
  if (page.SelectedDueId < 1) {
    // The insert must affect exactly one row.
    if (db.DueConnection.Execute(due_sql::Insert(item, now)) != 1) {
      ShowDueMessage("添加到期提醒失败！");
      return;
    }
    db.DueRecordSet.Open(db.DueConnection, due_sql::NewestRow());
    DueRows newest;
    // Takes the newest row so that the page gets the id the database gave. If none comes back, the
    // edited copy is appended as built.
    if (LoadDueRows(db.DueRecordSet, newest) > 0) edited = newest.front();
    AppendDueRow(edited);
    LearnPickedValues();
    // The window stays open with an empty form, ready for another item.
    ResetDueEditorFields();
    return;
  }
  // A row deleted meanwhile changes nothing: the modification failed.
  if (ExecuteChangingRow(db.DueConnection, due_sql::Update(page.SelectedDueId, item, now)) != 1) {
    ShowDueMessage("修改到期提醒失败！");
    return;
  }
  LearnPickedValues();
  edited.id = page.SelectedDueId;
  ReplaceDueRow(edited);
  ResetDueEditorFields();
  Context()->window->Close();
}

}  // namespace workmemo

/*
 * Shows pages behind tabs with a QTabWidget, where Qt, not the controls, decides where a page
 * lies. Adding a TTabSheet to a TPageControl makes a tab of its widget; PlacedByPageControl then
 * copies the place Qt gave the page into the sheet's stored bounds and realigns its children. That
 * is repeated when the page control's bounds change and when the page's widget is moved or
 * resized. Captions go the other way, from the sheet's TextChanged to the tab.
 */
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/comctrls.h"

namespace {
// The cast is unchecked: c must be a control whose widget is a QTabWidget.
QTabWidget& Tabs(const TControl& c) { return *static_cast<QTabWidget*>(c.Widget()); }
}  // namespace

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, new QTabWidget) {
  // Qt sends currentChanged for the program's changes too, so SetActivePage and the adding of the
  // first tab also raise OnChange.
  QObject::connect(&Tabs(*this), &QTabWidget::currentChanged, [this](int) { vcl::Fire(OnChange, this); });
}

int TPageControl::PageCount() const { return Tabs(*this).count(); }

TTabSheet* TPageControl::Pages(int Index) const {
  // Tab order and control order may differ, so the page is matched by its widget; an index without
  // a tab yields nullptr.
  QWidget* page = Tabs(*this).widget(Index);
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Widget() == page) return dynamic_cast<TTabSheet*>(Controls(i));
  return nullptr;
}

TTabSheet* TPageControl::ActivePage() const { return Pages(Tabs(*this).currentIndex()); }

int TPageControl::ActivePageIndex() const { return Tabs(*this).currentIndex(); }

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page != nullptr && Page->Parent() == this) Tabs(*this).setCurrentWidget(Page->Widget());
}

void TPageControl::ControlAdded(TControl& Control) {
  if (auto* sheet = dynamic_cast<TTabSheet*>(&Control)) {
    Tabs(*this).addTab(sheet->Widget(), vcl::ToQString(sheet->Caption()));
    sheet->PlacedByPageControl();
  }
}

void TPageControl::ControlRemoved(TControl& Control) {
  const int index = Tabs(*this).indexOf(Control.Widget());
  // removeTab leaves the page's widget alive; a control that is no page has index -1 and is passed
  // over.
  if (index >= 0) Tabs(*this).removeTab(index);
}

void TPageControl::PageCaptionChanged(TTabSheet& Page) {
  const int index = Tabs(*this).indexOf(Page.Widget());
  if (index >= 0) Tabs(*this).setTabText(index, vcl::ToQString(Page.Caption()));
}

void TPageControl::FontChanged() {
  TWinControl::FontChanged();
  // The tabs' captions are drawn in the page control's own font.
  Tabs(*this).tabBar()->setFont(vcl::ToQFont(Font()));
}

void TPageControl::BoundsChanged() {
  TWinControl::BoundsChanged();
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* sheet = dynamic_cast<TTabSheet*>(Controls(i))) sheet->PlacedByPageControl();
}

TRect TPageControl::AlignRect() const {
  const QRect r = Tabs(*this).contentsRect();
  // QRect's right() and bottom() name the last pixel inside: an area 200 wide from 0 has right()
  // 199, and the edge wanted is 200.
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

bool TPageControl::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "ActivePage") {
    // The named page may not be made yet, so the check and the choice wait in a callback. A wrong
    // page throws here, where SetActivePage would silently ignore it.
    Context.WhenMade(Value.AsIdentifier(), [this](TComponent& c) {
      auto* sheet = dynamic_cast<TTabSheet*>(&c);
      if (sheet == nullptr || sheet->Parent() != this) throw EFormLoadError(c.Name() + " is no page of " + this->Name());
      SetActivePage(sheet);
    });
  } else if (Name == "OnChange") OnChange = Context.EventHandler<TNotifyEvent>(Value);
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner, new QWidget) { ColorChanged(); }

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

int TTabSheet::PageIndex() const {
  TPageControl* pages = PageControl();
  return pages == nullptr ? -1 : Tabs(*pages).indexOf(Widget());
}

void TTabSheet::SetBounds(int, int, int, int) {
  // A page's bounds are its page control's page area.
  PlacedByPageControl();
}

// The tab widget places the page itself, so the stored bounds are not pushed to the page's widget.
void TTabSheet::ApplyBounds() {}

void TTabSheet::PlacedByPageControl() {
  TPageControl* pages = PageControl();
  if (pages == nullptr) return;
  QTabWidget& tabs = Tabs(*pages);
  if (tabs.isVisible()) {
    // Where the page control has laid the page out.
    const QPoint at = Widget()->mapTo(&tabs, QPoint(0, 0));
    StoreBounds(at.x(), at.y(), Widget()->width(), Widget()->height());
  } else {
    // Qt lays a hidden tab widget out only when it is shown: below the tabs until then.
    const int tabsHeight = tabs.tabBar()->sizeHint().height();
    // With a height of 300 and tabs 30 high the page gets 270 from y = 30; a control lower than
    // its tabs gives 0.
    StoreBounds(0, tabsHeight, pages->Width(), std::max(0, pages->Height() - tabsHeight));
  }
  Realign();
}

bool TTabSheet::WidgetEvent(QEvent& Event) {
  if (Event.type() == QEvent::Resize || Event.type() == QEvent::Move) PlacedByPageControl();
  return TWinControl::WidgetEvent(Event);
}

void TTabSheet::ColorChanged() {
  TWinControl::ColorChanged();
  // The page shows its colour, as the labels on it paint theirs.
  QPalette p = Widget()->palette();
  p.setColor(QPalette::Window, vcl::ToQColor(Color()));
  Widget()->setPalette(p);
  Widget()->setAutoFillBackground(true);
}

void TTabSheet::TextChanged() {
  if (TPageControl* pages = PageControl()) pages->PageCaptionChanged(*this);
}

bool TTabSheet::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  return TWinControl::SetProperty(Name, Value, Context);
}

// Inside the class library: the Qt window of a form. A scroll area, so that
// the form scrolls its content when it outgrows the client area.
#pragma once

#include <QScrollArea>

#include "platform/vcl/forms/forms.h"

class FormWindow : public QScrollArea {
 public:
  explicit FormWindow(TForm& form);
  QWidget& Content() const { return *content_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TForm& form_;
  QWidget* content_;
};

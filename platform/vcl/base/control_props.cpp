// The design properties that every control has.
#include <string>

#include "platform/vcl/base/control.h"
#include "platform/vcl/base/props.h"
#include "platform/vcl/base/props_values.h"

#include <array>

namespace vcl {

// A number passes through AsInt as a signed int and the cast turns it back with its bits intact:
// 4278190085, $FF000005, becomes -16777211 and then clWindow again. It need not match an entry in
// the table. A quoted text falls through to the search, where AsIdentifier throws.
TColor ColorValue(const TPropertyValue& v) {
  if (v.kind() == TPropertyValue::Kind::Integer) return static_cast<TColor>(v.AsInt());
  static const std::pair<std::string_view, TColor> names[] = {
      {"clBlack", clBlack},       {"clMaroon", clMaroon},       {"clGreen", clGreen},
      {"clOlive", clOlive},       {"clNavy", clNavy},           {"clPurple", clPurple},
      {"clTeal", clTeal},         {"clGray", clGray},           {"clSilver", clSilver},
      {"clRed", clRed},           {"clLime", clLime},           {"clYellow", clYellow},
      {"clBlue", clBlue},         {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
      {"clWhite", clWhite},       {"clSkyBlue", clSkyBlue},     {"clMoneyGreen", clMoneyGreen},
      {"clCream", clCream},       {"clWindow", clWindow},       {"clWindowText", clWindowText},
      {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
      {"clBtnHighlight", clBtnHighlight}, {"clInfoBk", clInfoBk}};
  for (const auto& [name, color] : names)
    if (name == v.AsIdentifier()) return color;
  throw EFormLoadError("unknown colour " + v.AsIdentifier());
}

// A number such as 204 gives RUSSIAN_CHARSET without a look at the table; a name must match an
// entry exactly, case included, or the load error carries it.
TFontCharset CharsetValue(const TPropertyValue& v) {
  if (v.kind() == TPropertyValue::Kind::Integer) return static_cast<TFontCharset>(v.AsInt());
  static const std::pair<std::string_view, TFontCharset> names[] = {
      {"ANSI_CHARSET", ANSI_CHARSET},         {"DEFAULT_CHARSET", DEFAULT_CHARSET},
      {"SYMBOL_CHARSET", SYMBOL_CHARSET},     {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
      {"HANGEUL_CHARSET", HANGEUL_CHARSET},   {"GB2312_CHARSET", GB2312_CHARSET},
      {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET}, {"GREEK_CHARSET", GREEK_CHARSET},
      {"TURKISH_CHARSET", TURKISH_CHARSET},   {"HEBREW_CHARSET", HEBREW_CHARSET},
      {"ARABIC_CHARSET", ARABIC_CHARSET},     {"BALTIC_CHARSET", BALTIC_CHARSET},
      {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},   {"THAI_CHARSET", THAI_CHARSET},
      {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET}, {"OEM_CHARSET", OEM_CHARSET}};
  for (const auto& [name, charset] : names)
    if (name == v.AsIdentifier()) return charset;
  throw EFormLoadError("unknown character set " + v.AsIdentifier());
}

// One unknown member throws before anything is returned. The set is built aside, so SetProperty
// calls SetStyle only with a complete style, and a bad one leaves the font's style as it was.
TFontStyles FontStyleValue(const TPropertyValue& v) {
  TFontStyles styles;
  for (const std::string& m : v.AsSet()) {
    if (m == "fsBold") styles.Include(fsBold);
    else if (m == "fsItalic") styles.Include(fsItalic);
    else if (m == "fsUnderline") styles.Include(fsUnderline);
    else if (m == "fsStrikeOut") styles.Include(fsStrikeOut);
    else throw EFormLoadError("unknown font style " + m);
  }
  return styles;
}

// A name's result is its index in the list: mrNone gives 0, mrCancel 2 and mrAll 8. The order of
// the names therefore has to follow the numbers of the modal results. A whole number skips the
// list.
TModalResult ModalResultValue(const TPropertyValue& v) {
  if (v.kind() == TPropertyValue::Kind::Integer) return v.AsInt();
  return v.AsEnum({"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo", "mrAll"});
}

}  // namespace vcl

// Tries its own names in order and leaves the rest to TComponent, whose answer it returns. Each
// value is converted before its setter runs, so one of the wrong kind throws and the property
// keeps its old value. Align casts the index of the name, alClient giving 5, so that list must
// keep the order of TAlign.
bool TControl::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "Left") SetLeft(Value.AsInt());
  else if (Name == "Top") SetTop(Value.AsInt());
  else if (Name == "Width") SetWidth(Value.AsInt());
  else if (Name == "Height") SetHeight(Value.AsInt());
  else if (Name == "Bounds") {
    const auto& l = Value.AsList();
    // Checked before the indexing below, which has no bounds check of its own: a list of three
    // would be read past its end.
    if (l.size() != 4) throw EFormLoadError("Bounds takes left, top, width, height");
    SetBounds(l[0].AsInt(), l[1].AsInt(), l[2].AsInt(), l[3].AsInt());
  } else if (Name == "Caption" || Name == "Text") SetText(Value.AsString());
  else if (Name == "Enabled") SetEnabled(Value.AsBool());
  else if (Name == "Visible") SetVisible(Value.AsBool());
  else if (Name == "Font.Name") font_.SetName(Value.AsString());
  else if (Name == "Font.Height") font_.SetHeight(Value.AsInt());
  else if (Name == "Font.Size") font_.SetSize(Value.AsInt());
  else if (Name == "Font.Charset") font_.SetCharset(vcl::CharsetValue(Value));
  else if (Name == "Font.Color") font_.SetColor(vcl::ColorValue(Value));
  else if (Name == "Font.Style") font_.SetStyle(vcl::FontStyleValue(Value));
  else if (Name == "ParentFont") SetParentFont(Value.AsBool());
  else if (Name == "Color") SetColor(vcl::ColorValue(Value));
  else if (Name == "ParentColor") SetParentColor(Value.AsBool());
  else if (Name == "Align")
    SetAlign(static_cast<TAlign>(Value.AsEnum({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})));
  else if (Name == "Cursor") {
    const int c = Value.AsEnum({"crDefault", "crArrow", "crIBeam", "crHourGlass", "crHandPoint"});
    // The index from AsEnum picks from a second list, so both must keep the same order: crIBeam is
    // 2 in each. It stays within the array because AsEnum throws for a name outside its list.
    SetCursor(std::array{crDefault, crArrow, crIBeam, crHourGlass, crHandPoint}[static_cast<std::size_t>(c)]);
  } else if (Name == "Hint") SetHint(Value.AsString());
  else if (Name == "OnClick") OnClick = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnMouseMove") OnMouseMove = Context.EventHandler<TMouseMoveEvent>(Value);
  else return TComponent::SetProperty(Name, Value, Context);
  return true;
}

// Tries its own names first, then TControl's and from there TComponent's, so a name handled here
// does not reach the base classes. TabOrder goes straight into the field, without a setter.
bool TWinControl::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "TabOrder") tabOrder_ = Value.AsInt();
  else if (Name == "TabStop") SetTabStop(Value.AsBool());
  else if (Name == "OnEnter") OnEnter = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnExit") OnExit = Context.EventHandler<TNotifyEvent>(Value);
  else return TControl::SetProperty(Name, Value, Context);
  return true;
}

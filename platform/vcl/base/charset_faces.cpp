#include "platform/vcl/base/charset_faces.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <map>

namespace vcl {
namespace {

struct CharsetFaces {
  TFontCharset charset;
  QFontDatabase::WritingSystem writingSystem;
  std::initializer_list<const char*> faces;  // by preference; the first installed one is used
};

const std::array<CharsetFaces, 4> HanCharsets = {{
    // A face whose line is its em comes first: in a cell of 13 pixels it
    // draws 12-pixel characters, where a taller line leaves them at 8.
    {SHIFTJIS_CHARSET, QFontDatabase::Japanese, {"IPAPGothic", "VL PGothic", "Noto Sans CJK JP", "Noto Sans JP"}},
    {HANGEUL_CHARSET, QFontDatabase::Korean, {"Noto Sans CJK KR", "Noto Sans KR", "NanumGothic", "UnDotum"}},
    {GB2312_CHARSET, QFontDatabase::SimplifiedChinese,
     {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Zen Hei", "AR PL UMing CN"}},
    {CHINESEBIG5_CHARSET, QFontDatabase::TraditionalChinese,
     {"Noto Sans CJK TC", "Noto Sans TC", "AR PL UMing TW", "AR PL UKai TW"}},
}};

QString FindFace(const CharsetFaces& entry) {
  for (const char* face : entry.faces)
    if (QFontDatabase::hasFamily(QString::fromLatin1(face))) return QString::fromLatin1(face);
  // None of the known ones: any face that writes the language.
  const QStringList any = QFontDatabase::families(entry.writingSystem);
  return any.isEmpty() ? QString() : any.first();
}

}  // namespace

QString FaceForCharset(TFontCharset Charset) {
  // The installed fonts do not change during a run; look each set up once.
  static std::map<TFontCharset, QString> found;
  if (auto it = found.find(Charset); it != found.end()) return it->second;
  QString face;
  for (const CharsetFaces& entry : HanCharsets)
    if (entry.charset == Charset) face = FindFace(entry);
  found[Charset] = face;
  return face;
}

}  // namespace vcl

// Linked with tessaly_media and Qt Core alone: proves that the resources of a
// static library are registered without any init call.
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "resources/media/media_resources.h"

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(MediaResources, EveryResourceOpensWithQFile) {
  ASSERT_EQ(MediaResources().size(), 4u);
  for (const TMediaResource& resource : MediaResources()) {
    SCOPED_TRACE(std::string(resource.Name));
    EXPECT_EQ(resource.Path.substr(2), resource.Name);
    QFile file(ToQString(resource.Path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
    EXPECT_GT(file.size(), 0);
  }
}

TEST(MediaResources, ClipIsTheWholeRiffFile) {
  QFile file(ToQString(kClipResource));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 90'112);
  EXPECT_EQ(bytes.left(4), "RIFF");
  EXPECT_EQ(bytes.mid(8, 4), "AVI ");
}

TEST(MediaResources, UnknownNameIsNotThere) {
  EXPECT_FALSE(QFile::exists(":/AVI2"));
  EXPECT_FALSE(QFile::exists(":/avi"));
}

}  // namespace

/*
 * Checks which addresses the help menu opens, using settings kept in a temporary folder. Each test
 * stores values through the fixture and then asks for a page or mail link. Where a link is opened,
 * a scoped opener records the address in a list instead of starting a browser or mail program.
 */
#include "mainwindow/HelpMenuLinks.h"
#include "platform/RegistryStore.h"
#include "platform/UrlOpener.h"
#include "shell/VEKRegistry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace {

class HelpMenuLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { RegistryStore::SetFolder(m_folder.path()); }
  // Runs before m_folder is destroyed, so the store stops using the folder before it is removed.
  void TearDown() override { RegistryStore::SetFolder(QString()); }
  static void Store(const QString& name, const QString& value) {
    // A failed assertion returns from Store only; the calling test goes on.
    ASSERT_TRUE(VEKRegistry(HKEY_LOCAL_MACHINE, HelpMenuLinks::kSettingsKey).WriteString(name, value));
  }

  QTemporaryDir m_folder;
};

}  // namespace

TEST_F(HelpMenuLinksTest, PagesOpenOnlyWebAddressesAndFallBackToTheBuiltInOnes) {
  struct Case {
    const char* stored;  // null: no value
    QString expected;
  } cases[] = {
      {nullptr, HelpMenuLinks::kDefaultHomePage},
      {"https://example.org/kandra", "https://example.org/kandra"},
      {"  http://example.org/  ", "http://example.org/"},
      {"file:///usr/bin/xterm", HelpMenuLinks::kDefaultHomePage},
      {"/usr/bin/xterm", HelpMenuLinks::kDefaultHomePage},
      {"mailto:someone@example.org", HelpMenuLinks::kDefaultHomePage},
      {"javascript:alert(1)", HelpMenuLinks::kDefaultHomePage},
      {"http://", HelpMenuLinks::kDefaultHomePage},
      {"", HelpMenuLinks::kDefaultHomePage},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored; without this the null case would read an old value.
    VEKRegistry(HKEY_LOCAL_MACHINE, HelpMenuLinks::kSettingsKey).DeleteValue("IHome");
    if (c.stored) Store("IHome", QString::fromUtf8(c.stored));
    EXPECT_EQ(HelpMenuLinks::HomePage(), c.expected) << (c.stored ? c.stored : "(none)");
  }
  // The support page follows the same rule: ftp is a valid scheme but not a web one.
  Store("ISupport", "ftp://example.org/");
  EXPECT_EQ(HelpMenuLinks::SupportPage(), HelpMenuLinks::kDefaultSupportPage);
  Store("ISupport", "https://example.org/help");
  QStringList opened;
  const ScopedUrlOpener opener([&opened](const QString& url) {
    opened << url;
    return true;
  });
  EXPECT_TRUE(HelpMenuLinks::OpenSupportPage());
  EXPECT_EQ(opened, QStringList{"https://example.org/help"});
}

TEST_F(HelpMenuLinksTest, TheMailLinkCarriesSubjectAndBodyIntact) {
  Store("SupportMail", "help@example.org");
  // Unescaped, the & would end the value, the # would start a fragment and the % would read as an
  // escape.
  const QString body = QStringLiteral("Line one & two?\nLine #2 = 100% ünïcode");
  // Strict mode reports a badly encoded link as invalid, where the default mode would quietly
  // repair it.
  const QUrl url(HelpMenuLinks::SupportMail(body), QUrl::StrictMode);
  ASSERT_TRUE(url.isValid());
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_EQ(url.path(QUrl::FullyDecoded), "MORVANE Support<help@example.org>");
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body);
  const QString subject = query.queryItemValue("Subject", QUrl::FullyDecoded);
  EXPECT_TRUE(subject.startsWith("question Morvane Registered user (")) << subject.toStdString();
  EXPECT_TRUE(subject.endsWith(") ")) << subject.toStdString();
  QStringList opened;
  const ScopedUrlOpener opener([&opened](const QString& url) {
    opened << url;
    return true;
  });
  EXPECT_TRUE(HelpMenuLinks::OpenSupportMail(body));
  // Fatal because first() must not be called on an empty list.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened.first().startsWith("mailto:"));
}

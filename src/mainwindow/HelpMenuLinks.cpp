/*
 * Works out the addresses for the web and mail menu items and passes them to UrlOpener. The two
 * pages go through WebAddressSetting, which reads the setting on each call and falls back to the
 * built-in page unless IsWebAddress accepts the stored text. The mail link is put together by
 * TFormAbout from a stored address, a subject with the program's version data and the caller's
 * body.
 */
#include "mainwindow/HelpMenuLinks.h"

#include "dialogs/TFormAbout.h"
#include "platform/UrlOpener.h"
#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"

#include <QCoreApplication>
#include <QUrl>

const QString HelpMenuLinks::kSettingsKey = QStringLiteral("Software\\MORVANE\\Kandra\\");
const QString HelpMenuLinks::kDefaultHomePage = QStringLiteral("https://www.morvane.com/");
const QString HelpMenuLinks::kDefaultSupportPage = QStringLiteral("https://www.morvane.com/support/");
const QString HelpMenuLinks::kDefaultSupportMail = QStringLiteral("support@morvane.com");

namespace {

QString WebAddressSetting(const QString& name, const QString& defaultAddress) {
  // The default covers a missing value; the check below covers one that is stored but unusable.
  const QString stored =
      VEKRegistry(HKEY_LOCAL_MACHINE, HelpMenuLinks::kSettingsKey).ReadString(name, defaultAddress).trimmed();
  return HelpMenuLinks::IsWebAddress(stored) ? stored : defaultAddress;
}

QString ProgramVersion(const QString& key) {
  return VEKUTILS::GetVersionInfo(QCoreApplication::applicationFilePath(), key);
}

}  // namespace

bool HelpMenuLinks::IsWebAddress(const QString& address) {
  // StrictMode makes a malformed address invalid instead of having QUrl repair it. A bare host
  // name without a scheme fails too, as does an https address that names no host.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

QString HelpMenuLinks::HomePage() { return WebAddressSetting(QStringLiteral("IHome"), kDefaultHomePage); }

QString HelpMenuLinks::SupportPage() { return WebAddressSetting(QStringLiteral("ISupport"), kDefaultSupportPage); }

QString HelpMenuLinks::SupportMail(const QString& body) {
  const QString address = VEKRegistry(HKEY_LOCAL_MACHINE, kSettingsKey)
                              .ReadString(QStringLiteral("SupportMail"), kDefaultSupportMail);
  const QString subject = QStringLiteral("Registered user (") + ProgramVersion(QStringLiteral("ProductName")) +
                          QLatin1Char(' ') + ProgramVersion(QStringLiteral("FileVersion")) + QLatin1Char(')');
  return TFormAbout::SupportMailLink(address, subject, body);
}

bool HelpMenuLinks::OpenHomePage() { return UrlOpener::Open(HomePage()); }

bool HelpMenuLinks::OpenSupportPage() { return UrlOpener::Open(SupportPage()); }

bool HelpMenuLinks::OpenSupportMail(const QString& body) { return UrlOpener::Open(SupportMail(body)); }

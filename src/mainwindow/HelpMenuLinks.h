#pragma once

#include <QString>

// The addresses behind the About menu's web and mail items. The home and support pages come from the settings
// ("IHome", "ISupport") with built-in defaults; a stored value that is not an http or https address is not
// opened, the built-in page is. The support mail is a mailto link whose parts are percent-encoded as URLs need.
class HelpMenuLinks {
 public:
  static const QString kSettingsKey;
  static const QString kDefaultHomePage;
  static const QString kDefaultSupportPage;
  static const QString kDefaultSupportMail;

  static QString HomePage();
  static QString SupportPage();
  // The mail link with the given body; the subject names the product and its version.
  static QString SupportMail(const QString& body);

  // True for an absolute http or https address with a host.
  static bool IsWebAddress(const QString& address);

  // Open the address with the desktop; false when it could not be opened.
  static bool OpenHomePage();
  static bool OpenSupportPage();
  static bool OpenSupportMail(const QString& body);
};

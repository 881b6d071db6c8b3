#pragma once

#include <QString>
#include <functional>

// Opens web and mail addresses with the desktop. Only http, https and mailto are opened; anything else (files,
// programs, unknown schemes) is refused, so text shown to the user cannot start a program. Tests replace the
// desktop with a handler of their own for the life of a ScopedUrlOpener.
class UrlOpener {
 public:
  using Handler = std::function<bool(const QString& url)>;

  // False for a refused address or when the desktop could not open it.
  static bool Open(const QString& url);
  static bool IsAllowed(const QString& url);
  // Replaces the desktop; an empty handler restores it. Answers the handler it replaced.
  static Handler SetHandler(Handler handler);
};

class ScopedUrlOpener {
 public:
  explicit ScopedUrlOpener(UrlOpener::Handler handler) : m_previous(UrlOpener::SetHandler(std::move(handler))) {}
  ~ScopedUrlOpener() { UrlOpener::SetHandler(std::move(m_previous)); }
  ScopedUrlOpener(const ScopedUrlOpener&) = delete;
  ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

 private:
  UrlOpener::Handler m_previous;
};

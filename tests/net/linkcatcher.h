#pragma once
// Receives the addresses the program hands to the desktop instead of a browser
// (QDesktopServices::setUrlHandler(scheme, &catcher, "open")).
#include <QList>
#include <QObject>
#include <QUrl>

class LinkCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

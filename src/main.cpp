// Start-up: one copy at a time, the application object over the Qt frame, the event loop.
#include <QApplication>

#include "app/analyzer_app.h"
#include "data/builtin_history.h"
#include "platform/qt/instance_lock.h"
#include "platform/qt/qt_host.h"
#include "resources/pictures.h"
#include "screens/screen_factory.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lotto-analyzer"));

  lotto::InstanceLock lock;
  if (!lock.TryAcquire(lotto::InstanceLock::DefaultPath())) return 0;

  lotto::QtHost host(lotto::IconVH());
  lotto::TAnalyzerApp app(host, lotto::BuiltinHistory(), lotto::MakeScreen);
  host.SetEvents(&app);
  app.Start();
  return QApplication::exec();
}

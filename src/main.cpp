// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line, one copy at a time, the saved draws (or the built-in ones), the
// application object over the Qt frame, the event loop.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/analyzer_app.h"
#include "data/history_store.h"
#include "desktop/desktop_shell.h"
#include "desktop/file_commands.h"
#include "desktop/statistics_commands.h"
#include "desktop/wheel_commands.h"
#include "platform/qt/program_command_line.h"
#include "platform/qt/program_paths.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/question.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/window_activation.h"
#include "resources/pictures.h"
#include "screens/screen_factory.h"

namespace {

// Another copy runs on the same saved draws: it was handed the file and came forward (or was
// told), or the user is told why not.
int AnotherCopyRuns(lotto::SingleInstance::Outcome outcome, const QString& file,
                    const QString& folder) {
  if (outcome == lotto::SingleInstance::Outcome::OtherRaised ||
      outcome == lotto::SingleInstance::Outcome::OtherTold) {
    std::cerr << lotto::OtherCopyLine(outcome, file).toStdString() << '\n';
    return 0;
  }
  const QString text =
      QStringLiteral(
          "Another copy of the program is running on the saved draws in %1, but it "
          "did not answer. Close it, or end it, before starting the program again.")
          .arg(folder);
  std::cerr << "lotto-analyzer: " << text.toStdString() << '\n';
  QMessageBox::warning(nullptr, QStringLiteral("Already Running"), text);
  return lotto::kProgramOtherCopyUnreachable;
}

// The file as both copies name it: the later copy's working folder is not the running one's.
QString AbsoluteFile(const std::string& file) {
  return file.empty() ? QString() : QFileInfo(QFile::decodeName(file.c_str())).absoluteFilePath();
}

std::filesystem::path PathOf(const QString& file) {
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// What the start has to say once the main window is on the screen, in turn: a saved file that
// could not be used (for proven damage the user chooses whether to start a new saved history),
// then the file of draws the program was given.
void ShowStartupNews(lotto::StartupHistory& startup, lotto::TAnalyzerApp& app, lotto::QtHost& host,
                     lotto::DesktopShell& desktop, const QString& file) {
  if (startup.message && !startup.askAboutDamage) {
    host.ShowMessage(app.MainWindow(), lotto::kStartupMessageCaption, *startup.message);
  } else if (startup.message &&
             lotto::AskQuestion(host.FrameWidget(), lotto::kDamageQuestionCaption, *startup.message,
                                lotto::kStartNewHistoryButton, lotto::kKeepWithoutSavingButton)) {
    host.ShowMessage(app.MainWindow(), lotto::kDamageQuestionCaption,
                     lotto::StartNewAfterDamage(startup));
  }
  if (!file.isEmpty()) lotto::OpenGivenDrawsFile(desktop, PathOf(file));
}

// Ends the program once the watched widget has been painted for the first time. Only for
// start-up and memory measurements (bench/run-benchmarks.sh), which set
// LOTTO_QUIT_AFTER_FIRST_PAINT; without that variable nothing is watched.
class QuitAfterFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued, so that the paint under way and its flush to the screen finish first; the
      // process then ends at once, without its teardown, so that a measured run ends there.
      QTimer::singleShot(0, [] { std::_Exit(0); });
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The desktop's token for bringing a window forward, handed to a running copy.
  const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
  const lotto::ProgramCommandLine commandLine = lotto::ParseProgramCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), LOTTO_VERSION);
  switch (commandLine.action) {
    case lotto::ProgramCommandLine::Action::Help:
    case lotto::ProgramCommandLine::Action::Version:
      std::cout << commandLine.text;
      return 0;
    case lotto::ProgramCommandLine::Action::UsageError:
      std::cerr << commandLine.text;
      return lotto::kProgramUsageError;
    case lotto::ProgramCommandLine::Action::Run:
      break;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lotto-analyzer"));
  // The menu entry's name, by which desktops match the window to its entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.lottoanalyzer.analyzer"));

  const QString dataFolder = lotto::ProgramDataFolder();
  const QString file = AbsoluteFile(commandLine.file);
  lotto::SingleInstance instance(lotto::SingleInstance::RuntimeFolder(), dataFolder);
  const lotto::SingleInstance::Outcome outcome = instance.Start({file, activationToken});
  for (const QString& line : instance.Warnings()) std::cerr << line.toStdString() << '\n';
  if (outcome != lotto::SingleInstance::Outcome::First) {
    return AnotherCopyRuns(outcome, file, dataFolder);
  }

  lotto::StartupHistory startup =
      lotto::LoadOrBuiltin(lotto::HistoryFileIn(lotto::ProgramDataPath()));
  lotto::QtHost host(lotto::IconVH());
  lotto::TAnalyzerApp app(host, std::move(startup.history), lotto::MakeScreen);
  app.SetStore(&startup.store);
  // The title names the file the saved draws were last imported from, else the history's file;
  // it leaves it out for the built-in draws.
  const std::string& imported = app.State().history.SourceName();
  app.SetHistorySource(imported.empty() ? startup.store.File().filename().string() : imported);
  host.SetEvents(&app);
  lotto::DesktopShell desktop(app, host.FrameWidget());
  lotto::AddFileCommands(desktop);
  lotto::AddStatisticsCommands(desktop);
  lotto::AddWheelCommands(desktop);
  app.SetDesktopActions(&desktop);
  QuitAfterFirstPaint quitAfterFirstPaint;
  if (qEnvironmentVariableIsSet("LOTTO_QUIT_AFTER_FIRST_PAINT")) {
    host.ClientWidget()->installEventFilter(&quitAfterFirstPaint);
  }
  app.Start();
  instance.Listen([&](const lotto::SingleInstance::Request& request) {
    const auto answer = lotto::BringWindowForward(*host.FrameWidget(), request.activationToken);
    if (!request.file.isEmpty()) {
      QTimer::singleShot(0, &application, [&desktop, handed = request.file] {
        lotto::OpenGivenDrawsFile(desktop, PathOf(handed));
      });
    }
    return answer;
  });
  QTimer::singleShot(0, &application, [&] { ShowStartupNews(startup, app, host, desktop, file); });
  return QApplication::exec();
}

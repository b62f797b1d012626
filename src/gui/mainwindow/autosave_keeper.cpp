#include "gui/mainwindow/autosave_keeper.h"

#include <QDebug>
#include <algorithm>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/support/settings_store.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/window_host.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

constexpr int kMaxMinutes = 24 * 60;

int IntervalMinutes(const SettingsStore& store) {
  const int minutes =
      store.ReadInt(QStringLiteral("AutosaveMinutes")).value_or(AutosaveKeeper::kDefaultMinutes);
  return std::clamp(minutes, 0, kMaxMinutes);
}

}  // namespace

AutosaveKeeper::AutosaveKeeper(CollageDocument& doc, WindowHost& window, UiHost& ui,
                               const SettingsStore& store, ProjectCommands& project,
                               QString programFolder, QObject* parent)
    : QObject(parent),
      doc_(doc),
      window_(window),
      ui_(ui),
      project_(project),
      programFolder_(std::move(programFolder)),
      session_(std::make_unique<AutosaveSession>(AutosaveFolder())) {
  const int minutes = IntervalMinutes(store);
  connect(&timer_, &QTimer::timeout, this, &AutosaveKeeper::Tick);
  connect(&doc.Notifier(), &DocumentNotifier::saved, this, &AutosaveKeeper::Discard);
  if (minutes > 0) timer_.start(minutes * 60 * 1000);
}

AutosaveKeeper::~AutosaveKeeper() = default;

void AutosaveKeeper::Tick() {
  const CollageDocument& doc = doc_;
  if (!doc.Modified || !doc.HasCanvas()) {
    Discard();
    return;
  }
  // A build or a load changes the layers as the text would be made; the next round writes.
  if (window_.Busy() || doc.Loading || session_->Writing()) return;
  // A write that failed (a full disk) is not worth a message box every round; the next one may
  // succeed, and saving the project reports its own failure.
  if (const Status last = session_->Last(); !last.ok())
    qWarning().noquote() << "Autosave:" << last.text();
  session_->Write(AutosaveText(doc, programFolder_));
}

void AutosaveKeeper::Discard() { session_->Discard(); }

bool AutosaveKeeper::OfferRecovery() {
  for (const QString& file : session_->Orphans()) {
    const MsgResult answer =
        ui_.ShowMessageBox(Msg("MSG_RESTORE_AUTOSAVE"), mb::YesNo | mb::IconQuestion);
    if (answer == MsgResult::Yes && project_.RestoreAutosave(file)) {
      // The restored work is kept in this session's own file before the old one goes.
      Tick();
      (void)session_->Wait();  // a failure shows at the next round
      session_->Forget(file);
      return true;
    }
    if (answer != MsgResult::Yes) session_->Forget(file);
  }
  return false;
}

}  // namespace tessello

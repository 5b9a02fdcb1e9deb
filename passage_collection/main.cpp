// Dalvenne: a collection of example passages in an SQLite file, classified
// by theme, section, subsection, type, quality, authors and work.
#include "common/ui/about_box.h"
#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/collection_window.h"
#include "platform/paths.h"
#include "platform/ui/app_setup.h"
#include "platform/ui/guarded_application.h"
#include "platform/web/web_page_view.h"

int main(int argc, char *argv[]) {
    platform::prepareWebEngine();
    platform::GuardedApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Dalvenne"), QStringLiteral("Slate Classico"));
    dalvenne::CollectionState state = dalvenne::CollectionState::atStartUp(platform::curPath());
    dalvenne::CollectionWindow window(state);
    common::AboutBox aboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Dalvenne")), &window);
    window.setAboutShower([&aboutBox] { aboutBox.exec(); });
    window.show();
    app.exec();
    return 0;
}

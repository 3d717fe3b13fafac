/*
 * Checks the life of the holders kept by a ProviderRoot and how widgets find them. Holders are
 * declared by type, made on first read, listed in order of declaration and deleted in reverse by
 * restart(). A widget reaches the root through the ProviderScope around it or, inside an overlay,
 * through the place the overlay was opened from. The holders write a letter to the shared list
 * `made` as they are constructed, which is how the tests see when and in what order that happens.
 */
#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/change_notifier.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/providers.h"
#include "ui/side_panel.h"
#include "ui_nav_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace UiNavFixtures;

namespace {

// Letters of the holders in the order they were constructed; init() empties it before each test.
QStringList made;
// Not reset between tests, so a number is used once. It tells a new holder from an old one even if
// both had the same address.
int serial = 0;

// A holder that notes when it is made and which one it is.
template <char Letter> class Holder : public ChangeNotifier {
public:
    Holder()
        : number(++serial) {
        made << QString(QLatin1Char(Letter));
    }
    const int number;
};
using HolderA = Holder<'A'>;
using HolderB = Holder<'B'>;
using HolderC = Holder<'C'>;
using Undeclared = Holder<'Z'>;

// The order A, B, C matters: the tests on listing and deletion compare against it. Undeclared is
// left out on purpose, for the error test.
void declareAll(ProviderRoot &root) {
    root.registerHolder<HolderA>();
    root.registerHolder<HolderB>();
    root.registerHolder<HolderC>();
}

} // namespace

class ProviderRootTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        made.clear();
        OverlayHost::setAnimationsEnabled(false);
    }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void holdersAreMadeOnFirstLookupOnly() {
        ProviderRoot root;
        declareAll(root);
        QCOMPARE(root.registeredCount(), 3);
        QVERIFY(made.isEmpty());
        // existing() looks without making, so it gives null here and adds nothing to `made`.
        QVERIFY(!root.existing<HolderC>());

        // C is read before A, against the order of declaration, so the order of making and the
        // order of listing can be told apart.
        HolderC &c = root.read<HolderC>();
        HolderA &a = root.read<HolderA>();
        QCOMPARE(made, (QStringList{"C", "A"}));
        QCOMPARE(&root.read<HolderC>(), &c);
        QCOMPARE(root.existing<HolderA>(), &a);
        QCOMPARE(made, (QStringList{"C", "A"}));
        // Listed in the order of declaration, whatever the order of lookup.
        QCOMPARE(root.holders(), (QList<QObject *>{&a, &c}));
    }

    void restartDeletesEveryHolderAndMakesThemAnew() {
        ProviderRoot root;
        declareAll(root);
        QPointer<HolderA> a = &root.read<HolderA>();
        QPointer<HolderB> b = &root.read<HolderB>();
        // Copied now because the holder itself is deleted by restart().
        const int firstA = a->number;
        QSignalSpy restarted(&root, &ProviderRoot::restarted);

        root.restart();
        QVERIFY(!a);
        QVERIFY(!b);
        QCOMPARE(restarted.count(), 1);
        QVERIFY(root.holders().isEmpty());

        // Cleared so that the list shows what is made after the restart: A alone, since B has not
        // been read again.
        made.clear();
        HolderA &again = root.read<HolderA>();
        QVERIFY(again.number != firstA);
        QCOMPARE(made, QStringList{"A"});
    }

    void holdersGoLastDeclaredFirst() {
        ProviderRoot root;
        declareAll(root);
        QStringList gone;
        const auto noteWhenGone = [&gone](QObject *holder, const QString &letter) {
            QObject::connect(holder, &QObject::destroyed, [&gone, letter] { gone << letter; });
        };
        // Made in the order B, A, C. Deleting in reverse order of making would give C, A, B, so
        // the expected C, B, A can only come from the order of declaration.
        noteWhenGone(&root.read<HolderB>(), QStringLiteral("B"));
        noteWhenGone(&root.read<HolderA>(), QStringLiteral("A"));
        noteWhenGone(&root.read<HolderC>(), QStringLiteral("C"));
        root.restart();
        QCOMPARE(gone, (QStringList{"C", "B", "A"}));
    }

    void anUndeclaredHolderIsAnError() {
        ProviderRoot root;
        declareAll(root);
        // Reading an undeclared type throws, while existing() merely gives null. Declaring a type
        // twice is an error as well.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, root.read<Undeclared>());
        QCOMPARE(root.existing<Undeclared>(), nullptr);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, root.registerHolder<HolderA>());
    }

    void providersAreFoundFromInsideAScope() {
        ProviderRoot root;
        declareAll(root);
        Window w;
        // The root is declared before the window, so the scope, a child of the window, is
        // destroyed before the root it was given.
        auto *scope = new ProviderScope(&root, w.window.get());
        w.window->layout()->addWidget(scope);
        auto *page = new QLabel(QStringLiteral("list"));
        scope->setChild(page);
        // Two levels below the scope, so the lookup has to climb through the page to reach it.
        auto *deep = new QWidget(page);

        QCOMPARE(Providers::of(deep), &root);
        QCOMPARE(&Providers::read<HolderB>(deep), &root.read<HolderB>());
        QCOMPARE(Providers::of(w.page), nullptr); // beside the scope, not inside it
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Providers::read<HolderA>(w.page));
    }

    void providersAreFoundFromInsideADialog() {
        ProviderRoot root;
        declareAll(root);
        Window w;
        auto *scope = new ProviderScope(&root, w.window.get());
        w.window->layout()->addWidget(scope);
        auto *page = new QLabel(QStringLiteral("list"));
        scope->setChild(page);

        // Not a child of the page: the panel shows it in the window's overlay host, outside the
        // scope.
        auto *form = new QWidget;
        auto *field = new QLabel(QStringLiteral("Name"), form);
        showSidePanel(page, form);
        // A dialog opened from the panel's content, nested in another overlay.
        auto *confirm = new QWidget;
        auto *button = new QWidget(confirm);
        showAppDialog(field, confirm);
        QVERIFY(!scope->isAncestorOf(button)); // drawn by the window's overlay host
        QCOMPARE(Providers::of(field), &root);
        // The lookup has to cross two overlays: from the dialog to the field that opened it, and
        // from the panel to the page inside the scope.
        QCOMPARE(Providers::of(button), &root);

        // Built in place: the holders can be read while the content is being made.
        HolderA *seen = nullptr;
        showAppDialog(page, [&seen](QWidget *parent) {
            seen = &Providers::read<HolderA>(parent);
            return new QLabel(parent);
        });
        QCOMPARE(seen, &root.read<HolderA>());

        // The page that opened the panel has gone: the window's scope still answers.
        delete page;
        // With the opener deleted the way back through it is cut, yet content still on screen must
        // go on finding its holders.
        QCOMPARE(Providers::of(field), &root);
    }
};

KESTROVE_TEST(ProviderRootTest)
#include "provider_root_test.moc"

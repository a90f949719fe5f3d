#include "accessibility/accessible_roles.h"
#include "widgets/spin_edit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <vector>

using kachirin::widgets::TSpinEdit;

namespace {

struct Told {
    QObject* object;
    QAccessible::Event type;
};

// What reaches the platform's bridge, which a handler installed first stands for.
std::vector<Told> told;

void record(QAccessibleEvent* event)
{
    told.push_back({event->object(), event->type()});
}

bool isTextEvent(QAccessible::Event type)
{
    return type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved;
}

} // namespace

class AccessibleRolesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldEnteredIsToldOnce();
};

void AccessibleRolesTest::initTestCase()
{
    QAccessible::installUpdateHandler(record);
    kachirin::accessibility::installAccessibility();
    // Qt's bridge comes up once it has the bus address, from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
}

void AccessibleRolesTest::fieldEnteredIsToldOnce()
{
    const kachirin::window::PresetFieldRules rules(0, 59);
    QWidget window;
    auto* first = new TSpinEdit(rules, &window);
    auto* second = new TSpinEdit(rules, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::TabFocusReason);
    first->setText(QStringLiteral("12"));

    // Tab from one field to the next: the next is told as the focus, and
    // nothing of either editor's selection (left, then selected all).
    told.clear();
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    QVERIFY(second->editor()->hasSelectedText());
    std::vector<Told> focus;
    for (const Told& event : told) {
        QVERIFY2(event.object != first->editor() && event.object != second->editor(),
                 "an editor is told to screen readers as an object of its own");
        QVERIFY2(!isTextEvent(event.type), "a selection is told while the field is entered");
        if (event.type == QAccessible::Focus)
            focus.push_back(event);
    }
    QCOMPARE(focus.size(), std::size_t{1});
    QCOMPARE(focus.front().object, second);

    // Within the field, the caret's moves are the field's, also those that select.
    told.clear();
    QTest::keyClick(second, Qt::Key_End);
    QTest::keyClick(second, Qt::Key_Left);
    QTest::keyClick(second, Qt::Key_Home, Qt::ShiftModifier);
    int moves = 0;
    for (const Told& event : told) {
        QVERIFY(event.object != second->editor());
        QVERIFY(event.type != QAccessible::TextSelectionChanged);
        moves += event.object == second && event.type == QAccessible::TextCaretMoved ? 1 : 0;
    }
    QVERIFY(moves >= 2);
}

QTEST_MAIN(AccessibleRolesTest)
#include "accessible_roles_test.moc"

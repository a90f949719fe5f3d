/*
 * Hands made-up XInput device-changed events to InputDeviceFilter::passes() and checks which ones
 * Qt would get. initTestCase() finds a device on the core pointer and adds a second master over
 * the test's own connection, which Qt learns of only when it handles events. The order of the
 * tests therefore matters: the table needs Qt still unaware of the new master, and the last test
 * then lets it catch up.
 */
#include "desktop/input_device_filter.h"
#include "tests/support/x_server.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QtTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xinput.h>

using kachirin::desktop::InputDeviceFilter;
using kachirin::testing::XServer;

namespace {

// Replies from xcb come from malloc, so a unique_ptr must release them with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

enum class Source { OnCorePointer, OnNewMaster, Gone };

} // namespace

// Lets the test table have a column of this type.
Q_DECLARE_METATYPE(Source)

// Which device changes Qt is handed, read against a real X server's devices:
// a master pointer of the test's own stands for one Qt has not heard of yet.
class InputDeviceFilterX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void handedToQt_data();
    void handedToQt();
    void handedOnceQtKnowsTheMaster();

private:
    // The id of the slave pointer of this name, 0 when there is none.
    [[nodiscard]] std::uint16_t slavePointer(const std::string& name) const;
    // An event as if source itself had changed, for passes() alone; it is never sent to the
    // server.
    [[nodiscard]] xcb_input_device_changed_event_t changeOf(std::uint16_t source, std::uint8_t reason) const;

    XServer server_;
    // The server gives each extension its major opcode at run time, and a generic event names its
    // extension by it.
    std::uint8_t opcode_ = 0;
    // Device ids found by initTestCase(); 0 would mean not found, and the checks there stop the
    // run.
    std::uint16_t onCorePointer_ = 0;
    std::uint16_t onNewMaster_ = 0;
};

void InputDeviceFilterX11Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(server_.ok());
    // The reply belongs to the connection's cache and must not be freed.
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(server_.connection(), &xcb_input_id);
    QVERIFY(input != nullptr && input->present);
    opcode_ = input->major_opcode;
    QVERIFY(!QInputDevice::devices().isEmpty()); // Qt reads the devices at its start

    onCorePointer_ = slavePointer("Virtual core XTEST pointer");
    QVERIFY(onCorePointer_ != 0);
    // A new master, made on the test's own connection: the server gives it
    // an XTEST pointer of its own, which Qt hears of only at its next events.
    const char name[] = "held";
    // The request is the fixed part followed by the name. With 8 bytes of fixed part and 4 of
    // name, size is 12, and len, counted in units of four bytes, is 3. A name of four letters
    // needs no padding.
    const std::size_t size = sizeof(xcb_input_add_master_t) + 4;
    alignas(4) std::uint8_t add[size]{};
    auto* master = reinterpret_cast<xcb_input_add_master_t*>(add);
    master->type = XCB_INPUT_HIERARCHY_CHANGE_TYPE_ADD_MASTER;
    master->len = size / 4;
    master->name_len = 4;
    master->send_core = 1;
    master->enable = 1;
    std::memcpy(add + sizeof(xcb_input_add_master_t), name, 4);
    xcb_input_xi_change_hierarchy(server_.connection(), 1,
                                  reinterpret_cast<const xcb_input_hierarchy_change_t*>(add));
    // The query goes over the same connection as the request above, so the server has made the
    // master before it answers.
    onNewMaster_ = slavePointer("held XTEST pointer");
    QVERIFY(onNewMaster_ != 0);
}

std::uint16_t InputDeviceFilterX11Test::slavePointer(const std::string& name) const
{
    const std::unique_ptr<xcb_input_xi_query_device_reply_t, FreeReply> reply(xcb_input_xi_query_device_reply(
        server_.connection(), xcb_input_xi_query_device(server_.connection(), XCB_INPUT_DEVICE_ALL),
        nullptr));
    if (reply == nullptr)
        return 0;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply.get()); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        // The name in the reply has no closing zero, so its length must be given.
        const std::string deviceName(xcb_input_xi_device_info_name(it.data),
                                     xcb_input_xi_device_info_name_length(it.data));
        // A slave that is attached to no master has another type and is not found here.
        if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER && deviceName == name)
            return it.data->deviceid;
    }
    return 0;
}

xcb_input_device_changed_event_t InputDeviceFilterX11Test::changeOf(std::uint16_t source,
                                                                    std::uint8_t reason) const
{
    xcb_input_device_changed_event_t event{};
    event.response_type = XCB_GE_GENERIC;
    event.extension = opcode_;
    event.event_type = XCB_INPUT_DEVICE_CHANGED;
    event.deviceid = source;
    event.sourceid = source;
    event.reason = reason;
    return event;
}

// Only one row is held back: a device change, from the input extension, of a device whose master
// Qt does not know. Each other row differs from that one in a single point (master, reason, device
// gone, extension) and must be handed on.
void InputDeviceFilterX11Test::handedToQt_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("otherExtension");
    QTest::addColumn<bool>("handed");

    constexpr int change = XCB_INPUT_CHANGE_REASON_DEVICE_CHANGE;
    constexpr int slaveSwitch = XCB_INPUT_CHANGE_REASON_SLAVE_SWITCH;
    QTest::newRow("a device on the core pointer changed") << Source::OnCorePointer << change << false << true;
    QTest::newRow("a device on a master Qt has not heard of changed")
        << Source::OnNewMaster << change << false << false;
    QTest::newRow("switched to a device on that master")
        << Source::OnNewMaster << slaveSwitch << false << true;
    QTest::newRow("a device that is gone changed") << Source::Gone << change << false << true;
    QTest::newRow("another extension's event of the same number")
        << Source::OnNewMaster << change << true << true;
}

void InputDeviceFilterX11Test::handedToQt()
{
    QFETCH(Source, source);
    QFETCH(int, reason);
    QFETCH(bool, otherExtension);
    QFETCH(bool, handed);

    // The id for Gone is fixed at 250 and must be one that no device on the server has.
    const std::uint16_t id = source == Source::OnCorePointer ? onCorePointer_
                             : source == Source::OnNewMaster ? onNewMaster_
                                                             : std::uint16_t{250};
    xcb_input_device_changed_event_t event = changeOf(id, static_cast<std::uint8_t>(reason));
    // The event type stays the same, so the extension byte alone tells the two apart.
    if (otherExtension)
        event.extension = static_cast<std::uint8_t>(opcode_ + 1);
    const InputDeviceFilter filter;
    QCOMPARE(filter.passes(&event), handed);
}

// Once Qt has taken the hierarchy change in, the new master is one of its
// devices, and the device's changes reach it again.
void InputDeviceFilterX11Test::handedOnceQtKnowsTheMaster()
{
    const InputDeviceFilter filter;
    const xcb_input_device_changed_event_t event =
        changeOf(onNewMaster_, XCB_INPUT_CHANGE_REASON_DEVICE_CHANGE);
    // This must come before Qt handles events again, or the master would already be known.
    QVERIFY(!filter.passes(&event));
    // Between tries QTRY_VERIFY runs Qt's event loop, which brings in the hierarchy change. Filter
    // and event stay the same, so the new answer comes from Qt's own list of devices.
    QTRY_VERIFY(filter.passes(&event));
}

// The macro makes the application before the test object, so Qt has read its devices before the
// new master is added.
QTEST_MAIN(InputDeviceFilterX11Test)
#include "input_device_filter_x11_test.moc"

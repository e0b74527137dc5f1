/*
 * Tests ExchangeFiles, which writes profiles and macros from the DataStore singleton to XML files
 * and imports them back. The fixture opens the store for one device name, points XDG_DATA_HOME
 * into a temporary folder, and offers helpers that create profiles, macros and key bindings and
 * read them back. SQLite is also opened directly to count rows and to plant failing triggers. The
 * tests cover round trips, including into a store opened for another device, the rules import
 * applies to names, macro ids and repeated keys, all-or-nothing behaviour when the store fails
 * partway, and files that are malformed, oversized or full of extreme values.
 */
#include "exchange/ExchangeFiles.h"

#include "exchange/ExchangeFormat.h"
#include "store/DataStore.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace clavora::test {
namespace {

// What a store holds, to see that a refused import changed nothing.
struct StoreCounts {
    int profiles = 0;
    int keys = 0;
    int macros = 0;
    int events = 0;

    // Defaulted equality compares all four counts, so one EXPECT_EQ checks a whole store.
    bool operator==(const StoreCounts&) const = default;
};

// gtest finds this PrintTo by argument lookup in the same namespace, so failed comparisons show
// the four counts.
void PrintTo(const StoreCounts& c, std::ostream* os)
{
    *os << "{" << c.profiles << " profiles, " << c.keys << " keys, " << c.macros << " macros, " << c.events
        << " events}";
}

class ExchangeFilesTest : public ::testing::Test {
protected:
    // Every test starts on the store for "K70"; tests that switch to "K65" are closed by the same
    // TearDown.
    void SetUp() override { ASSERT_TRUE(Store().OpenForDevice("K70")); }
    void TearDown() override { Store().Close(); }

    static DataStore& Store() { return DataStore::GetInstance(); }

    // Runs SQL on the store's file beside the store, as another program would.
    void Plant(const std::string& sql)
    {
        sqlite3* db = nullptr;
        // A second connection to the store's file. The triggers it creates are seen by the store's
        // own connection on its next statements.
        ASSERT_EQ(sqlite3_open(Store().GetPath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    int Count(const std::string& table)
    {
        int count = 0;
        sqlite3* db = nullptr;
        sqlite3_open(Store().GetPath().c_str(), &db);
        // sqlite3_exec calls the lambda once for the single row of count(*), and it writes that
        // row's text, converted by atoi, into count.
        sqlite3_exec(
            db, ("SELECT count(*) FROM " + table).c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &count, nullptr);
        sqlite3_close(db);
        return count;
    }
    StoreCounts Counts()
    {
        // The four tables an import writes to, in StoreCounts order: profiles, key bindings,
        // macros and macro events.
        return { Count("t_profile_data"), Count("t_key_macro_data"), Count("t_macro_data"),
            Count("t_macrorecord") };
    }

    int NewProfile(const std::string& name) { return Store().InsertProfile(name, ""); }
    int NewMacro(const std::string& name, std::vector<int> keys)
    {
        MacroRecord macro;
        macro.name = name;
        // Values the round-trip tests look for on the imported macro.
        macro.play_times = 3;
        macro.delay_type = 3;
        macro.delay_time = 15;
        const int id = Store().InsertMacro(macro);
        std::vector<MacroEvent> events;
        // Each key gives a down and an up event, so { 65, 66 } makes four events with record_index
        // 0 to 3 and delay 30 each. Code 160 is described as "Shift"; any other code is described
        // by its own character.
        for (const int vk : keys) {
            for (const int type : { kMacroEventKeyDown, kMacroEventKeyUp }) {
                MacroEvent e;
                e.type = type;
                e.value = vk;
                e.desc = vk == 160 ? "Shift" : std::string(1, static_cast<char>(vk));
                e.delay_time = 30;
                e.record_index = static_cast<int>(events.size());
                events.push_back(e);
            }
        }
        EXPECT_TRUE(Store().ReplaceMacroEvents(id, events));
        return id;
    }
    void Bind(int profile, int key, int type, int value, const std::string& desc)
    {
        KeyAssignment a;
        a.profile = profile;
        a.key_code = key;
        a.macro_type = type;
        a.macro_value = value;
        a.macro_desc = desc;
        // An ASSERT in a void helper ends only this helper when it fails, and the test carries on.
        ASSERT_GT(Store().SaveKeyAssignment(a), 0);
    }
    std::vector<KeyAssignment> Keys(int profile)
    {
        std::vector<KeyAssignment> keys;
        Store().ListKeyAssignments(profile, 0, keys);
        return keys;
    }
    std::vector<MacroRecord> Macros()
    {
        std::vector<MacroRecord> macros;
        Store().ListMacros(macros);
        return macros;
    }
    std::vector<MacroEvent> Events(int macro)
    {
        std::vector<MacroEvent> events;
        Store().ListMacroEvents(macro, events);
        return events;
    }
    ExchangeStatus Import(const std::string& path, ImportedProfile& out)
    {
        return m_files.ImportProfile(path, out);
    }
    // Imports a file with this content; the status, with the store checked unchanged when refused.
    ExchangeStatus ImportText(const std::string& content, const std::string& fileName = "hostile.xml")
    {
        const StoreCounts before = Counts();
        ImportedProfile imported;
        const ExchangeStatus status = Import(m_dir.Write(fileName, content), imported);
        // A refused import must leave every count as it was and report profile 0.
        if (status != ExchangeStatus::Ok) {
            EXPECT_EQ(Counts(), before);
            EXPECT_EQ(imported.profile, 0);
        }
        return status;
    }

    TempDir m_dir;
    ScopedEnv m_data { "XDG_DATA_HOME", (m_dir.Path() / "data").string() };
    ExchangeFiles m_files { DataStore::GetInstance() };
};

// --- Round trips ----------------------------------------------------------------------------------

TEST_F(ExchangeFilesTest, AProfileTravelsToAnotherStoreWithItsMacros)
{
    const int profile = NewProfile("Gaming");
    const int macro = NewMacro("Macro 1", { 65, 66 });
    // A macro key, a plain key and a shortcut key, so each kind of function crosses over.
    Bind(profile, 4, kKeyFunctionMacro, macro, "Macro 1");
    Bind(profile, 5, kKeyFunctionKey, 6, "C");
    Bind(profile, 6, kKeyFunctionShortcut, 14, "Minimise");
    const std::string file = m_dir.File("Gaming.xml");
    ASSERT_EQ(m_files.ExportProfile(profile, file), ExchangeStatus::Ok);
    // Read after export so the imported rows can be compared with these field by field.
    const std::vector<KeyAssignment> exported = Keys(profile);

    // Switching to K65's store makes the import land in a different store from the one exported
    // from.
    ASSERT_TRUE(Store().OpenForDevice("K65"));
    NewMacro("Other", { 67 }); // the imported macro gets another id here
    ImportedProfile imported;
    ASSERT_EQ(Import(file, imported), ExchangeStatus::Ok);
    EXPECT_EQ(imported.name, "Gaming");
    ASSERT_EQ(imported.createdMacros.size(), 1u);
    const MacroRecord created = imported.createdMacros[0];
    EXPECT_NE(created.macro_id, macro);
    EXPECT_EQ(created.name, "Macro 1");
    EXPECT_EQ(created.play_times, 3);
    EXPECT_EQ(created.delay_type, 3);
    EXPECT_EQ(created.delay_time, 15);
    const std::vector<MacroEvent> events = Events(created.macro_id);
    ASSERT_EQ(events.size(), 4u);
    // The order and the delay of every event survive the trip.
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].record_index, static_cast<int>(i));
        EXPECT_EQ(events[i].delay_time, 30);
    }
    EXPECT_EQ(events[2].value, 66);
    EXPECT_EQ(events[2].type, kMacroEventKeyDown);

    std::vector<KeyAssignment> keys = Keys(imported.profile);
    ASSERT_EQ(keys.size(), exported.size());
    // Only fields the store assigns may differ: the row id, the owning profile and, for a macro
    // key, the value, which now points to the new macro.
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyAssignment expected = exported[i];
        expected.key_id = keys[i].key_id;
        expected.profile = imported.profile;
        if (expected.macro_type == kKeyFunctionMacro)
            expected.macro_value = created.macro_id;
        EXPECT_EQ(keys[i], expected);
    }
    std::string name;
    Store().GetProfileName(imported.profile, name);
    EXPECT_EQ(name, "Gaming");
    EXPECT_EQ(Store().GetActiveProfile(), 0) << "the store's active flag is the window's business";
}

TEST_F(ExchangeFilesTest, AMacroUsedByTwoKeysIsWrittenTwiceAndImportedTwice)
{
    const int profile = NewProfile("p");
    NewMacro("m1", { 65 });
    NewMacro("m2", { 65 });
    NewMacro("m3", { 65 });
    const int four = NewMacro("Macro 4", { 70 });
    // After three earlier macros in an empty store, this one gets id 4.
    ASSERT_EQ(four, 4);
    Bind(profile, 4, kKeyFunctionMacro, four, "Macro 4");
    Bind(profile, 5, kKeyFunctionMacro, four, "Macro 4");
    const std::string file = m_dir.File("twice.xml");
    ASSERT_EQ(m_files.ExportProfile(profile, file), ExchangeStatus::Ok);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(file));
    ProfileWithMacros content;
    ASSERT_EQ(exchange::ReadProfileDocument(doc, content), ExchangeStatus::Ok);
    ASSERT_EQ(content.macros.size(), 2u);
    // The file carries one copy of the macro per key that uses it, and both copies are equal.
    EXPECT_EQ(content.macros[0], content.macros[1]);

    ASSERT_TRUE(Store().OpenForDevice("K65"));
    ImportedProfile imported;
    ASSERT_EQ(Import(file, imported), ExchangeStatus::Ok);
    ASSERT_EQ(imported.createdMacros.size(), 2u);
    // Both copies in the file carry id 4, and both keys end up on the last macro created from
    // them.
    const int second = imported.createdMacros[1].macro_id;
    for (const KeyAssignment& key : Keys(imported.profile))
        EXPECT_EQ(key.macro_value, second) << "both keys play the second copy";
}

// Importing into the store the file came from finds a macro with the same id and name, so it
// reuses that macro and creates none.
TEST_F(ExchangeFilesTest, ImportingIntoTheSameStoreReusesItsMacros)
{
    const int profile = NewProfile("p");
    const int macro = NewMacro("Macro 1", { 65 });
    Bind(profile, 4, kKeyFunctionMacro, macro, "Macro 1");
    const std::string file = m_dir.File("Same.xml");
    ASSERT_EQ(m_files.ExportProfile(profile, file), ExchangeStatus::Ok);
    ImportedProfile imported;
    ASSERT_EQ(Import(file, imported), ExchangeStatus::Ok);
    EXPECT_TRUE(imported.createdMacros.empty());
    EXPECT_EQ(Macros().size(), 1u);
    ASSERT_EQ(Keys(imported.profile).size(), 1u);
    EXPECT_EQ(Keys(imported.profile)[0].macro_value, macro);

    // Same id, other name: a new macro.
    ASSERT_TRUE(Store().RenameMacro(macro, "Renamed"));
    // After the rename, id 4 no longer matches by name, so the import creates a new macro and the
    // key points to it.
    ASSERT_EQ(Import(file, imported), ExchangeStatus::Ok);
    ASSERT_EQ(imported.createdMacros.size(), 1u);
    EXPECT_EQ(Keys(imported.profile)[0].macro_value, imported.createdMacros[0].macro_id);
}

TEST_F(ExchangeFilesTest, ExportWritesTheProfilesLayerZeroInStoreOrder)
{
    const int profile = NewProfile("p");
    Bind(profile, 9, kKeyFunctionDisabled, 1, "");
    Bind(profile, 4, kKeyFunctionKey, 5, "B");
    KeyAssignment fn;
    fn.profile = profile;
    fn.fn_layer = 1;
    fn.key_code = 7;
    fn.macro_type = kKeyFunctionKey;
    fn.macro_value = 8;
    // A layer-1 binding that export must leave out.
    ASSERT_GT(Store().SaveKeyAssignment(fn), 0);
    const std::string file = m_dir.File("p.xml");
    ASSERT_EQ(m_files.ExportProfile(profile, file), ExchangeStatus::Ok);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(file));
    ProfileWithMacros content;
    ASSERT_EQ(exchange::ReadProfileDocument(doc, content), ExchangeStatus::Ok);
    EXPECT_EQ(content.name, "p");
    ASSERT_EQ(content.keys.size(), 2u);
    // The two layer-0 keys come out in the order they are stored, 9 before 4, not sorted by key
    // code.
    EXPECT_EQ(content.keys[0].key_code, 9);
    EXPECT_EQ(content.keys[0].macro_type, 1) << "a disabled key is type 1";
    EXPECT_EQ(content.keys[0].macro_value, 1) << "with value 1";
    EXPECT_EQ(content.keys[1].key_code, 4);

    // An unknown profile gives NotFound and writes no file; a missing folder gives CannotWrite.
    EXPECT_EQ(m_files.ExportProfile(profile + 100, m_dir.File("none.xml")), ExchangeStatus::NotFound);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("none.xml")));
    EXPECT_EQ(
        m_files.ExportProfile(profile, m_dir.File("no/such/folder/p.xml")), ExchangeStatus::CannotWrite);
}

TEST_F(ExchangeFilesTest, AMacroFileTravelsAndIsNamedAfterTheFile)
{
    const int macro = NewMacro("Original", { 65, 160 });
    // The macro is named after the file name up to its first dot, so Copy.of.macro.xml gives
    // "Copy".
    const std::string file = m_dir.File("Copy.of.macro.xml");
    ASSERT_EQ(m_files.ExportMacro(macro, file), ExchangeStatus::Ok);
    ImportedMacro imported;
    ASSERT_EQ(m_files.ImportMacro(file, imported), ExchangeStatus::Ok);
    EXPECT_EQ(imported.name, "Copy");
    MacroRecord stored;
    ASSERT_TRUE(Store().GetMacro(imported.macro, stored));
    EXPECT_EQ(stored.name, "Copy");
    EXPECT_EQ(stored.play_times, 3);
    EXPECT_EQ(stored.delay_type, 3);
    EXPECT_EQ(stored.delay_time, 15);
    std::vector<MacroEvent> copied = Events(imported.macro);
    std::vector<MacroEvent> original = Events(macro);
    ASSERT_EQ(copied.size(), original.size());
    // The store assigns the record and macro ids, so those are copied over before the remaining
    // fields are compared.
    for (size_t i = 0; i < copied.size(); ++i) {
        copied[i].record_id = original[i].record_id;
        copied[i].macro_id = original[i].macro_id;
        EXPECT_EQ(copied[i], original[i]);
    }
    EXPECT_EQ(m_files.ExportMacro(macro + 100, m_dir.File("none.xml")), ExchangeStatus::NotFound);
    // A profile file handed to ImportMacro is NotExchangeFile.
    EXPECT_EQ(
        m_files.ImportMacro(m_dir.Write("p.xml", "<profile/>"), imported), ExchangeStatus::NotExchangeFile);
}

// --- The import rules -----------------------------------------------------------------------------

TEST_F(ExchangeFilesTest, TheProfileIsNamedAfterItsFileAndEmptyFunctionsLeaveNoRow)
{
    // Five items: key 4 twice, key 5 with macro_value and macro_value2 both 0, key 6 with only
    // macro_value2 set, and key 0.
    const std::string content = "<profile><profileinfo name=\"Inside\"/><keyitems>"
                                "<item key_code=\"4\" macro_type=\"2\" macro_value=\"5\" macro_desc=\"B\"/>"
                                "<item key_code=\"5\" macro_type=\"2\" macro_value=\"0\" macro_value2=\"0\"/>"
                                "<item key_code=\"6\" macro_type=\"9\" macro_value=\"0\" macro_value2=\"3\"/>"
                                "<item key_code=\"0\" macro_type=\"2\" macro_value=\"5\"/>"
                                "<item key_code=\"4\" macro_type=\"2\" macro_value=\"7\" macro_desc=\"D\"/>"
                                "</keyitems></profile>";
    ImportedProfile imported;
    // Gaming.old.xml gives "Gaming", cut at the first dot; the name "Inside" in the file is not
    // used.
    ASSERT_EQ(Import(m_dir.Write("Gaming.old.xml", content), imported), ExchangeStatus::Ok);
    EXPECT_EQ(imported.name, "Gaming");
    const std::vector<KeyAssignment> keys = Keys(imported.profile);
    ASSERT_EQ(keys.size(), 2u) << "no row for values 0 and 0, none for key 0, one per key";
    // The item that replaced key 4 is listed after key 6.
    EXPECT_EQ(keys[0].key_code, 6);
    EXPECT_EQ(keys[0].macro_value2, 3);
    EXPECT_EQ(keys[1].key_code, 4);
    EXPECT_EQ(keys[1].macro_value, 7) << "a later item for the same key replaces the earlier";

    // A file name with no dot gives an empty profile name, and that empty name is stored.
    ASSERT_EQ(Import(m_dir.Write("NoDot", content), imported), ExchangeStatus::Ok);
    EXPECT_EQ(imported.name, "");
    std::string name = "x";
    Store().GetProfileName(imported.profile, name);
    EXPECT_EQ(name, "");
}

TEST_F(ExchangeFilesTest, KeysOfUnknownMacrosKeepTheirValue)
{
    // A key that plays a macro the file does not carry keeps the id it had.
    ImportedProfile imported;
    ASSERT_EQ(
        Import(m_dir.Write("k.xml",
                   "<profile><keyitems><item key_code=\"4\" macro_type=\"3\" macro_value=\"42\"/></keyitems>"
                   "<macroinfo name=\"n\" macro_id=\"7\"/></profile>"),
            imported),
        ExchangeStatus::Ok);
    // The file's macro has id 7, not 42, so the key keeps 42 while the macro is still created.
    ASSERT_EQ(Keys(imported.profile).size(), 1u);
    EXPECT_EQ(Keys(imported.profile)[0].macro_value, 42);
    EXPECT_EQ(imported.createdMacros.size(), 1u);
}

// --- All or nothing -------------------------------------------------------------------------------

TEST_F(ExchangeFilesTest, AnImportThatFailsAnywhereLeavesNothingBehind)
{
    const int profile = NewProfile("p");
    Bind(profile, 4, kKeyFunctionMacro, NewMacro("a", { 65 }), "a");
    Bind(profile, 5, kKeyFunctionMacro, NewMacro("b", { 66, 67 }), "b");
    Bind(profile, 6, kKeyFunctionKey, 7, "D");
    const std::string file = m_dir.File("p.xml");
    ASSERT_EQ(m_files.ExportProfile(profile, file), ExchangeStatus::Ok);
    ASSERT_TRUE(Store().OpenForDevice("K65"));
    NewProfile("kept");

    // Each trigger aborts one insert at a different stage of the import. With one in place at a
    // time, every import must fail with StoreFailed, return no profile or macros, and leave all
    // four counts, the kept profile included, unchanged.
    const char* faults[] {
        // After both macros and their events: the profile itself.
        "CREATE TRIGGER fault BEFORE INSERT ON t_profile_data BEGIN SELECT RAISE(ABORT, 'x'); END",
        // After the profile: its last key.
        "CREATE TRIGGER fault BEFORE INSERT ON t_key_macro_data WHEN NEW.key_code = 6 "
        "BEGIN SELECT RAISE(ABORT, 'x'); END",
        // The second macro refused.
        "CREATE TRIGGER fault BEFORE INSERT ON t_macro_data WHEN NEW.name = 'b' BEGIN SELECT RAISE(ABORT, "
        "'x'); END",
        // An event of the second macro.
        "CREATE TRIGGER fault BEFORE INSERT ON t_macrorecord WHEN NEW.value = 67 BEGIN SELECT RAISE(ABORT, "
        "'x'); END",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        Plant(fault);
        const StoreCounts before = Counts();
        ImportedProfile imported;
        EXPECT_EQ(Import(file, imported), ExchangeStatus::StoreFailed);
        EXPECT_EQ(imported.profile, 0);
        EXPECT_TRUE(imported.createdMacros.empty());
        EXPECT_EQ(Counts(), before);
        // Dropped after each case so that only the next fault is in place.
        Plant("DROP TRIGGER fault");
    }
    ImportedProfile imported;
    ASSERT_EQ(Import(file, imported), ExchangeStatus::Ok);
    // The clean import gives 2 profiles ("kept" and "p"), 3 keys, 2 macros and 6 events: two for
    // "a" and four for "b".
    EXPECT_EQ(Counts(), (StoreCounts { 2, 3, 2, 6 }));
}

// --- Hostile files --------------------------------------------------------------------------------

TEST_F(ExchangeFilesTest, FilesThatAreNotProfilesImportNothing)
{
    // ImportText checks after each refusal that the store is unchanged.
    EXPECT_EQ(ImportText("<macro><macroinfo name=\"m\"/></macro>"), ExchangeStatus::NotExchangeFile);
    EXPECT_EQ(ImportText("<?xml version=\"1.0\"?><root><profile/></root>"), ExchangeStatus::NotExchangeFile);
    // The explicit length 10 keeps the NUL bytes that a C string would cut off.
    EXPECT_EQ(ImportText(std::string("\x7F"
                                     "ELF\x02\x01\x01\0\0\0",
                  10)),
        ExchangeStatus::NotExchangeFile);
    EXPECT_EQ(ImportText("<profile><keyitems><item key_code=\"4\" macro_value=\"1\"></keyitems>"),
        ExchangeStatus::NotExchangeFile);
    EXPECT_EQ(ImportText(""), ExchangeStatus::NotExchangeFile);
    // A document type that declares entities does not make the file invalid.
    EXPECT_EQ(ImportText("<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><profile>"
                         "<profileinfo name=\"&b;\"/></profile>"),
        ExchangeStatus::Ok)
        << "entities are never expanded";

    const StoreCounts before = Counts();
    ImportedProfile imported;
    // A missing file, a directory and an empty path each give CannotRead.
    EXPECT_EQ(Import(m_dir.File("missing.xml"), imported), ExchangeStatus::CannotRead);
    EXPECT_EQ(Import(m_dir.Path().string(), imported), ExchangeStatus::CannotRead);
    EXPECT_EQ(Import("", imported), ExchangeStatus::CannotRead);
    // A pipe with no writer would hold a reader forever.
    const std::string fifo = m_dir.File("pipe.xml");
    // mkfifo makes a named pipe with no writer. The import must come back with CannotRead rather
    // than wait on it, and none of these reads may touch the store.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Import(fifo, imported), ExchangeStatus::CannotRead);
    EXPECT_EQ(Counts(), before);
}

TEST_F(ExchangeFilesTest, HugeFilesAreRefusedBeforeTheyAreRead)
{
    // 200 MB that take no room on the disk.
    const std::string path = m_dir.File("huge.xml");
    {
        std::ofstream file(path);
        file << "<profile>";
    }
    // truncate grows the file to 200 << 20 bytes, 200 MiB, without writing them, so the file can
    // only be refused by its size.
    ASSERT_EQ(truncate(path.c_str(), 200LL << 20), 0);
    const StoreCounts before = Counts();
    ImportedProfile imported;
    EXPECT_EQ(Import(path, imported), ExchangeStatus::TooLarge);
    EXPECT_EQ(Counts(), before);
    ImportedMacro macro;
    // ImportMacro applies the same size check.
    EXPECT_EQ(m_files.ImportMacro(path, macro), ExchangeStatus::TooLarge);

    // Many small elements within the size limit, and one text as long as the size allows.
    std::string items = "<profile><keyitems>";
    // At 7 bytes each, the items total about 700 KB, so TooLarge here comes from their number
    // rather than from the file's size.
    for (int i = 0; i < 100000; ++i)
        items += "<item/>";
    EXPECT_EQ(ImportText(items + "</keyitems></profile>"), ExchangeStatus::TooLarge);
    // The same count of items inside a macro's event list gives TooLarge for ImportMacro too.
    std::string events = "<macro><macroinfo><macroitems>";
    for (int i = 0; i < 100000; ++i)
        events += "<item/>";
    EXPECT_EQ(
        m_files.ImportMacro(m_dir.Write("events.xml", events + "</macroitems></macroinfo></macro>"), macro),
        ExchangeStatus::TooLarge);
    // (2u << 20) - 40 is 2,097,112 characters in one attribute value.
    EXPECT_EQ(
        ImportText("<profile><profileinfo name=\"" + std::string((2u << 20) - 40, 'x') + "\"/></profile>"),
        ExchangeStatus::TooLarge);
    // A 100000-character description in one key item is also TooLarge, though the file is far
    // smaller than the profile file above.
    EXPECT_EQ(ImportText("<profile><keyitems><item macro_desc=\"" + std::string(100000, 'x')
                  + "\"/></keyitems></profile>"),
        ExchangeStatus::TooLarge);
    // Deep nesting stays within what the reader allows.
    std::string deep;
    // 100000 opening tags that never close. The reader stops short of that depth, and the result
    // is NotExchangeFile.
    for (int i = 0; i < 100000; ++i)
        deep += "<p>";
    EXPECT_EQ(ImportText(deep), ExchangeStatus::NotExchangeFile);
    // Nothing in this test changed the store.
    EXPECT_EQ(Counts(), before);
}

TEST_F(ExchangeFilesTest, HugeNumbersAndPathCharactersAreJustValues)
{
    ImportedProfile imported;
    // Numbers out of int range become INT_MAX or INT_MIN. "-1e999" reads as -1 and "0x7F" as 0,
    // the digits each starts with. Path-like names and descriptions are stored as plain text.
    ASSERT_EQ(
        Import(
            m_dir.Write("n.xml",
                "<profile><keyitems>"
                "<item fn_layer=\"0\" key_code=\"4\" macro_type=\"3\" macro_value=\"123456789012345678901\" "
                "macro_value2=\"-1e999\" macro_value3=\"0x7F\"/>"
                "<item key_code=\"99999999999\" macro_type=\"2\" macro_value=\"5\"/>"
                "</keyitems>"
                "<macroinfo name=\"../../../etc/passwd\" macro_id=\"123456789012345678901\" "
                "times=\"-5\" type=\"77\" delaytime=\"2147483648\"><macroitems>"
                "<item desc=\"/dev/null\" type=\"2\" value=\"-2147483649\" delay_time=\"99999999999\"/>"
                "</macroitems></macroinfo></profile>"),
            imported),
        ExchangeStatus::Ok);
    ASSERT_EQ(imported.createdMacros.size(), 1u);
    const MacroRecord macro = imported.createdMacros[0];
    EXPECT_EQ(macro.name, "../../../etc/passwd") << "a name is only a name";
    EXPECT_EQ(macro.play_times, -5);
    EXPECT_EQ(macro.delay_type, 77);
    EXPECT_EQ(macro.delay_time, INT_MAX);
    ASSERT_EQ(Events(macro.macro_id).size(), 1u);
    EXPECT_EQ(Events(macro.macro_id)[0].value, INT_MIN);
    EXPECT_EQ(Events(macro.macro_id)[0].delay_time, INT_MAX);
    const std::vector<KeyAssignment> keys = Keys(imported.profile);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].macro_value, macro.macro_id) << "INT_MAX in the file is the macro's id there";
    EXPECT_EQ(keys[0].macro_value2, -1);
    EXPECT_EQ(keys[0].macro_value3, 0);
    // 99999999999 becomes INT_MAX like the other oversized values.
    EXPECT_EQ(keys[1].key_code, INT_MAX);
    // Nothing was made on the disk from the names.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 2);
}

} // namespace
} // namespace clavora::test

clavora_add_fuzzer(storedb
  SOURCES fuzz/storedb_fuzz.cpp
    app/store/DataStore.cpp app/store/DataStoreKeys.cpp app/store/DataStoreLights.cpp
    app/store/DataStoreMacros.cpp app/store/DataStoreMusic.cpp app/store/DataStoreProfiles.cpp
    app/store/SQLiteAutoTransaction.cpp app/store/SQLiteDB.cpp app/store/SQLiteStatement.cpp
    app/store/StoreSchema.cpp app/platform/Paths.cpp app/platform/RealtimeScope.cpp
    app/device/StoredMacro.cpp app/device/MacroPlayer.cpp app/device/KeyHandler.cpp
    app/device/ConsumerUsage.cpp app/device/MacroPlayQueue.cpp app/device/DeviceClock.cpp
    app/device/KeyTable.cpp app/device/protocol/FeatureCommands.cpp app/device/protocol/LightFields.cpp
    app/device/protocol/MacroEncoding.cpp app/description/KeyCodes.cpp
  LIBS lumoui PkgConfig::SQLITE3 PkgConfig::SDL2)

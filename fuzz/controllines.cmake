clavora_add_fuzzer(controllines
  SOURCES fuzz/controllines_fuzz.cpp
    app/device/emulator/EmulatorControlSocket.cpp app/device/emulator/Emulator.cpp
    app/device/emulator/EmulatorDump.cpp app/device/emulator/EmulatedConnection.cpp
    app/device/emulator/EmulatedKeyboard.cpp app/device/emulator/EmulatorSetting.cpp
    app/device/emulator/JsonWriter.cpp app/device/protocol/MacroEncoding.cpp
    app/platform/LineServer.cpp app/platform/LocalSocket.cpp app/platform/LocalSocketPath.cpp
  LIBS lumoui)

clavora_add_fuzzer(keyfilter
  SOURCES fuzz/keyfilter_fuzz.cpp
    app/platform/EvdevKeyDecoder.cpp app/description/PlatformKeyCodes.cpp app/description/KeyCodes.cpp
    app/inputd/InputFilter.cpp app/device/VHidev.cpp app/device/emulator/VirtualHidRecorder.cpp
  LIBS PkgConfig::SDL2)

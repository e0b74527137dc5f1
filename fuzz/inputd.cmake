clavora_add_fuzzer(inputd
  SOURCES fuzz/inputd_fuzz.cpp app/inputd/InputMessages.cpp)

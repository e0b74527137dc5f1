clavora_add_fuzzer(instance
  SOURCES fuzz/instance_fuzz.cpp app/platform/SingleInstance.cpp app/platform/InstanceListener.cpp)

# Writes, from config.xml, the input service's keyboard list and the udev rules that give the
# user of the active seat access to the configured keyboards' vendor interfaces - and nothing
# else: not the interface that carries keystrokes, not the event nodes, not /dev/uhid.
#   cmake -DCONFIG=config.xml -DRULES=70-clavora.rules -DKEYBOARDS=inputd-keyboards.conf -P InputServiceFiles.cmake

cmake_minimum_required(VERSION 3.25)

# The interface colour frames go to, whatever the configuration names.
set(LIGHTING_INTERFACE "03")

file(READ "${CONFIG}" xml)
# A semicolon (as in &amp;) would split the list of elements.
string(REPLACE ";" "," xml "${xml}")
string(REGEX MATCHALL "<mode[^>]*>" modes "${xml}")
set(rules "# Generated from config.xml when Clavora is built; do not edit.\n")
string(APPEND rules "# Access for the user of the active seat to the configured keyboards' vendor interfaces.\n")
set(keyboards "# Generated from config.xml when Clavora is built: the keyboards the input service takes.\n")
set(seen "")
foreach(mode IN LISTS modes)
  if(NOT mode MATCHES "vid=\"([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])\"")
    continue()
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" vid)
  if(NOT mode MATCHES "pid=\"([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])\"")
    continue()
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" pid)
  set(interfaces "${LIGHTING_INTERFACE}")
  if(mode MATCHES "hid_interface=\"[^\"]*MI_([0-9A-Fa-f][0-9A-Fa-f])")
    list(PREPEND interfaces "${CMAKE_MATCH_1}")
  endif()
  list(REMOVE_DUPLICATES interfaces)
  foreach(interface IN LISTS interfaces)
    string(APPEND rules "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vid}\", ATTRS{idProduct}==\"${pid}\", "
                        "ATTRS{bInterfaceNumber}==\"${interface}\", TAG+=\"uaccess\"\n")
  endforeach()
  if(NOT "${vid}:${pid}" IN_LIST seen)
    list(APPEND seen "${vid}:${pid}")
    string(APPEND keyboards "${vid}:${pid}\n")
  endif()
endforeach()
file(WRITE "${RULES}" "${rules}")
file(WRITE "${KEYBOARDS}" "${keyboards}")

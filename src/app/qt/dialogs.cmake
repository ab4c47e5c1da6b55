# The options dialog as a library of its own; src/CMakeLists.txt and the program's build both include
# this file, whichever comes first defines the targets.
find_package(Qt6 QUIET COMPONENTS Widgets)
if(Qt6_FOUND AND NOT TARGET quadrill_app_dialogs)
  if(NOT TARGET quadrill_document_qt)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../../document/qt ${CMAKE_BINARY_DIR}/src/document/qt)
  endif()
  add_library(quadrill_app_dialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/options_dialog.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/options_dialog.h)
  set_target_properties(quadrill_app_dialogs PROPERTIES AUTOMOC ON)
  target_link_libraries(quadrill_app_dialogs PUBLIC quadrill_app quadrill_document_qt Qt6::Widgets)
endif()

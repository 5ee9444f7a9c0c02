# FindRecastNavigation: Debian's librecast-dev ships neither a CMake package nor a pkg-config
# file, so we locate its headers and libraries ourselves.
#
# Imported targets: RecastNavigation::Recast, RecastNavigation::Detour, RecastNavigation::DetourCrowd
# Result variable:  RecastNavigation_FOUND
find_path(RecastNavigation_INCLUDE_DIR NAMES Recast.h PATH_SUFFIXES recastnavigation)
find_library(RecastNavigation_Recast_LIBRARY NAMES Recast)
find_library(RecastNavigation_Detour_LIBRARY NAMES Detour)
find_library(RecastNavigation_DetourCrowd_LIBRARY NAMES DetourCrowd)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
                RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)

if(RecastNavigation_FOUND)
  foreach(_part Recast Detour DetourCrowd)
    if(NOT TARGET RecastNavigation::${_part})
      add_library(RecastNavigation::${_part} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${_part} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${_part}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()
mark_as_advanced(RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
                 RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)

# What each layer's sources may include, looked at whenever the project is
# configured: the shell and the rules are standard C++ over their own headers,
# and nothing else, so that they build anywhere and a game can be read without
# knowing a platform. Also run alone, over any tree, by the test that plants a
# fault to see it caught:
#   cmake -DQUINCE_GUARD_ROOT=<tree> -P cmake/layer_guard.cmake

# The headers of the C++20 standard library, the C ones by their <c...> names.
set(quince_standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
  chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype deque exception execution filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version)

# Every #include in the sources under `folder`: a <header> must be the
# standard library's, a "header" must match `own`. Gives the offending lines.
function(quince_guard_folder root folder own what out)
  file(GLOB_RECURSE sources ${root}/${folder}/*.[ch]pp)
  set(found "")
  foreach(src IN LISTS sources)
    file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${root} ${src})
      # A MATCHES that fails clears CMAKE_MATCH_1: the header is kept first.
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
        set(header "${CMAKE_MATCH_1}")
        list(FIND quince_standard_headers "${header}" at)
        if(at EQUAL -1)
          list(APPEND found "${name}: <${header}> is not the standard library's (${what})")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(header "${CMAKE_MATCH_1}")
        if(NOT header MATCHES "${own}")
          list(APPEND found "${name}: \"${header}\" is not a header of its own (${what})")
        endif()
      else()
        list(APPEND found "${name}: '${line}' includes what cannot be checked (${what})")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(quince_guard_layers root)
  quince_guard_folder(${root} shell "^shell/[a-z_0-9]+\\.hpp$"
                      "the shell knows only itself" shell_faults)
  # velmora_url.hpp is the store address CMake writes from its setting; a .inc
  # is a generated table of numbers (the code breaker's tree), read in place.
  quince_guard_folder(${root} games
                      "^(shell|games)/[a-z_0-9/]+\\.hpp$|^games/[a-z_0-9/]+\\.inc$|^velmora_url\\.hpp$"
                      "the games know only the shell and each other" game_faults)
  # The play layer may use the system (files, locks) but no front end's
  # headers, and knows the game table and the engines' seam, never a game
  # class (those live in the families' folders).
  set(play_faults "")
  file(GLOB_RECURSE play_sources ${root}/play/*.[ch]pp)
  foreach(src IN LISTS play_sources)
    file(RELATIVE_PATH name ${root} ${src})
    file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(SDL|fontconfig|emscripten)")
        list(APPEND play_faults "${name}: '${line}' (the play layer knows no front end)")
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(header "${CMAKE_MATCH_1}")
        if(NOT header MATCHES "^(shell|play)/[a-z_0-9]+\\.hpp$|^games/[a-z_0-9]+\\.hpp$")
          list(APPEND play_faults
               "${name}: \"${header}\" (the play layer knows the game table, not a game)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(all ${shell_faults} ${game_faults} ${play_faults})
  if(all)
    list(JOIN all "\n  " listed)
    message(FATAL_ERROR "Includes across the layers:\n  ${listed}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED QUINCE_GUARD_ROOT)
  get_filename_component(guard_root "${QUINCE_GUARD_ROOT}" ABSOLUTE)
  quince_guard_layers(${guard_root})
endif()

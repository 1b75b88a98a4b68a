# Qt's moc step (AUTOMOC) costs a process and a scan of the target's files for every target, in every build
# folder, although few targets hold a class moc must see. After all targets are defined, it is left on only for
# those whose files name one: a source, or the header beside a source (moc looks there too), that declares
# Q_OBJECT, Q_GADGET, Q_NAMESPACE or plugin metadata, or includes a moc output. The files are read when CMake
# configures (scripts/build always does): after giving a target its first such class, configure again.

function(_horalis_needs_moc target out)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(${out} FALSE PARENT_SCOPE)
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
            set(${out} TRUE PARENT_SCOPE)  # a generator expression names files not known yet: keep the step
            return()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE file)
        set(files ${file})
        if(file MATCHES "\\.(cpp|cc|cxx)$")
            string(REGEX REPLACE "\\.[^.]+$" "" stem "${file}")
            list(APPEND files ${stem}.h ${stem}.hpp ${stem}.hh ${stem}.hxx ${stem}_p.h)
        endif()
        foreach(candidate IN LISTS files)
            if(NOT EXISTS ${candidate} OR IS_DIRECTORY ${candidate})
                continue()  # generated later (resources, moc's own outputs): nothing moc must read
            endif()
            file(STRINGS ${candidate} found LIMIT_COUNT 1 REGEX
                "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#[ \t]*include[ \t]*[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
            if(found)
                set(${out} TRUE PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
endfunction()

function(horalis_moc_where_needed)
    _horalis_directory_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(automoc ${target} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        _horalis_needs_moc(${target} needed)
        if(NOT needed)
            set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        endif()
    endforeach()
endfunction()

# The page's own link settings, for the web build's program (include after its target exists).
# pre.js mounts the store's folder on IndexedDB and fills it before main runs; it needs IDBFS.
set(grabline_page_pre_js "${CMAKE_CURRENT_LIST_DIR}/pre.js")
target_link_options(grabline PRIVATE "--pre-js=${grabline_page_pre_js}" -lidbfs.js)
set_property(TARGET grabline APPEND PROPERTY LINK_DEPENDS "${grabline_page_pre_js}")

#include "schemamigrations.h"

namespace korvelund {

namespace {

// Writes the entries in p_archive, each only when the server still has the
// version the client read (0: none; KV001 otherwise), unless check_versions
// is off. New orders' numbers move by number_shift, as the rows' do. Then
// refuses an archived order that still holds a row or a number the plan has
// not given. Nothing at all when the step leaves the archive alone.
const QString WriteArchive = QStringLiteral(
    "  IF p_archive IS NOT NULL THEN"
    "  FOR entry IN SELECT * FROM pg_catalog.jsonb_to_recordset(p_archive)"
    "   AS a(order_id integer, version bigint, position bigint, group_name text,"
    "   order_name text, first_day date, duration integer, color text, progress integer,"
    "   due_date date, archived_on date) LOOP"
    "   order_number := CASE WHEN entry.order_id >= known_next"
    "    THEN entry.order_id + number_shift ELSE entry.order_id END;"
    "   UPDATE korvelund.archived_orders o SET position = entry.position,"
    "    group_name = coalesce(pg_catalog.decode(entry.group_name, 'hex'), o.group_name),"
    "    order_name = coalesce(pg_catalog.decode(entry.order_name, 'hex'), o.order_name),"
    "    first_day = CASE WHEN entry.archived_on IS NULL THEN o.first_day"
    "     ELSE entry.first_day END,"
    "    duration = coalesce(entry.duration, o.duration),"
    "    color = coalesce(pg_catalog.decode(entry.color, 'hex'), o.color),"
    "    progress = coalesce(entry.progress, o.progress),"
    "    due_date = CASE WHEN entry.archived_on IS NULL THEN o.due_date"
    "     ELSE entry.due_date END,"
    "    archived_on = entry.archived_on, version = new_version"
    "    WHERE o.plan_id = p_plan AND o.order_id = order_number"
    "    AND (NOT check_versions OR o.version = entry.version);"
    "   IF NOT FOUND THEN"
    "    INSERT INTO korvelund.archived_orders (plan_id, order_id, position, group_name,"
    "     order_name, first_day, duration, color, progress, due_date, archived_on, version)"
    "     SELECT p_plan, order_number, entry.position,"
    "     coalesce(pg_catalog.decode(entry.group_name, 'hex'), ''::bytea),"
    "     coalesce(pg_catalog.decode(entry.order_name, 'hex'), ''::bytea), entry.first_day,"
    "     coalesce(entry.duration, 0),"
    "     coalesce(pg_catalog.decode(entry.color, 'hex'), ''::bytea),"
    "     coalesce(entry.progress, 0), entry.due_date, entry.archived_on, new_version"
    "     WHERE NOT check_versions OR entry.version = 0"
    "     ON CONFLICT (plan_id, order_id) DO NOTHING;"
    "    IF NOT FOUND THEN"
    "     RAISE EXCEPTION USING ERRCODE = 'KV001',"
    "      MESSAGE = 'an archived order was written by another client';"
    "    END IF;"
    "   END IF;"
    "  END LOOP;"
    "  IF EXISTS (SELECT 1 FROM korvelund.archived_orders a JOIN korvelund.plan_rows r"
    "   ON r.plan_id = a.plan_id AND r.order_id = a.order_id"
    "   WHERE a.plan_id = p_plan AND a.archived_on IS NOT NULL)"
    "  OR EXISTS (SELECT 1 FROM korvelund.archived_orders a JOIN korvelund.plans p"
    "   ON p.id = a.plan_id WHERE a.plan_id = p_plan AND a.order_id >= p.next_order_id) THEN"
    "   RAISE EXCEPTION USING ERRCODE = 'KV002',"
    "    MESSAGE = 'an archived order holds a row or a number not below the next';"
    "  END IF;"
    "  UPDATE korvelund.plans SET archive_version = new_version WHERE id = p_plan;"
    "  END IF;");

// As the functions of level 5: as the schema's owner, with the system's
// schema alone on the search path.
const QString Definer = QStringLiteral(" LANGUAGE plpgsql SECURITY DEFINER"
                                       " SET search_path = pg_catalog, pg_temp AS $body$");

} // namespace

// Level 6: the plan's archive, korvelund.archived_orders: one row per order
// that was ever archived, with what the archive keeps of it, where it stands
// in the archive, and the version that last wrote it. An order brought back
// keeps its row without a day in the archive (archived_on NULL), so that a
// client catching up by version sees it go and an undo puts it back where it
// stood. Written by overloads of write_change and fill_plan that take the
// archive besides (programs of level 5 keep calling theirs, which leave the
// archive alone), in the same statement as the rows and attributes of the
// step. plans.archive_version names the last change that wrote any entry, so
// that a client catching up reads the archive only then. The history keeps
// each entry before and after. Only added: the format stays that of level 5.
QStringList archiveMigration() {
    return {
        QStringLiteral("CREATE TABLE korvelund.archived_orders ("
                       " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                       "  ON DELETE CASCADE,"
                       " order_id integer NOT NULL CHECK (order_id > 0),"
                       " position bigint NOT NULL,"
                       " group_name bytea NOT NULL,"
                       " order_name bytea NOT NULL,"
                       " first_day date,"
                       " duration integer NOT NULL CHECK (duration >= 0),"
                       " color bytea NOT NULL,"
                       " progress integer NOT NULL CHECK (progress BETWEEN 0 AND 100),"
                       " due_date date,"
                       " archived_on date,"
                       " version bigint NOT NULL,"
                       " PRIMARY KEY (plan_id, order_id))"),
        QStringLiteral("ALTER TABLE korvelund.plans ADD COLUMN archive_version bigint"
                       " NOT NULL DEFAULT 0"),
        // An entry as the clients read it and the history keeps it; NULL for
        // an order not in the archive.
        QStringLiteral("CREATE FUNCTION korvelund.archive_entry(a korvelund.archived_orders)"
                       " RETURNS jsonb LANGUAGE sql IMMUTABLE"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " SELECT CASE WHEN a.archived_on IS NULL THEN NULL ELSE"
                       "  pg_catalog.jsonb_build_object("
                       "  'group_name', pg_catalog.encode(a.group_name, 'hex'),"
                       "  'order_name', pg_catalog.encode(a.order_name, 'hex'),"
                       "  'first_day', a.first_day, 'duration', a.duration,"
                       "  'color', pg_catalog.encode(a.color, 'hex'),"
                       "  'progress', a.progress, 'due_date', a.due_date,"
                       "  'archived_on', a.archived_on) END"
                       " $body$"),
        QStringLiteral("CREATE TABLE korvelund.plan_change_archive ("
                       " plan_id integer NOT NULL,"
                       " version bigint NOT NULL,"
                       " order_id integer NOT NULL,"
                       " old_entry jsonb,"
                       " entry jsonb,"
                       " PRIMARY KEY (plan_id, version, order_id),"
                       " FOREIGN KEY (plan_id, version)"
                       "  REFERENCES korvelund.plan_changes ON DELETE CASCADE)"),
        QStringLiteral("CREATE FUNCTION korvelund.record_archive_change() RETURNS trigger") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  old_entry jsonb;"
                           " BEGIN"
                           "  IF TG_OP = 'UPDATE' THEN"
                           "   old_entry := korvelund.archive_entry(OLD);"
                           "  END IF;"
                           "  IF old_entry IS NOT DISTINCT FROM korvelund.archive_entry(NEW) THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  IF NOT EXISTS (SELECT 1 FROM korvelund.plan_changes c"
                           "   WHERE c.plan_id = NEW.plan_id AND c.version = NEW.version) THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_change_archive VALUES (NEW.plan_id,"
                           "   NEW.version, NEW.order_id, old_entry, korvelund.archive_entry(NEW));"
                           "  RETURN NULL;"
                           " END $body$"),
        QStringLiteral("CREATE TRIGGER record_archive_change AFTER INSERT OR UPDATE"
                       " ON korvelund.archived_orders FOR EACH ROW"
                       " EXECUTE FUNCTION korvelund.record_archive_change()"),
        QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_restore boolean,"
                       " p_base_date date, p_version bigint, p_day_width integer,"
                       " p_known_next integer, p_next_order_id integer,"
                       " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                       " p_order_ids integer[], p_row_versions bigint[], p_attributes jsonb,"
                       " p_archive jsonb, OUT new_version bigint, OUT number_shift integer)") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  entry record;"
                           "  order_number integer;"
                           "  known_next integer := p_known_next;"
                           "  check_versions boolean := true;"
                           " BEGIN"
                           "  SELECT w.new_version, w.number_shift INTO new_version, number_shift"
                           "   FROM korvelund.write_change(p_plan, p_restore, p_base_date,"
                           "   p_version, p_day_width, p_known_next, p_next_order_id, p_rows,"
                           "   p_labels, p_day_cells, p_order_ids, p_row_versions,"
                           "   p_attributes) w;"
                           "  IF new_version IS NULL THEN"
                           "   RETURN;"
                           "  END IF;") +
            WriteArchive + QStringLiteral(" END $body$"),
        QStringLiteral("CREATE FUNCTION korvelund.fill_plan(p_plan integer, p_base_date date,"
                       " p_day_width integer, p_next_order_id integer, p_rows integer[],"
                       " p_labels bytea[], p_day_cells bytea[], p_order_ids integer[],"
                       " p_attributes jsonb, p_calendar bytea, p_archive jsonb)"
                       " RETURNS bigint") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  new_version bigint;"
                           "  entry record;"
                           "  order_number integer;"
                           "  known_next integer;"
                           "  number_shift integer := 0;"
                           "  check_versions boolean := false;"
                           " BEGIN"
                           "  new_version := korvelund.fill_plan(p_plan, p_base_date,"
                           "   p_day_width, p_next_order_id, p_rows, p_labels, p_day_cells,"
                           "   p_order_ids, p_attributes, p_calendar);"
                           "  IF new_version IS NULL THEN"
                           "   RETURN NULL;"
                           "  END IF;") +
            WriteArchive +
            QStringLiteral("  RETURN new_version;"
                           " END $body$"),
        // As at level 5, no function runs for PUBLIC; the writers were
        // given the new ones by default. The entry's form alone is public: it
        // only formats a row its caller has read, so viewers read the
        // archive as planners do.
        QStringLiteral("REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA korvelund FROM PUBLIC"),
        QStringLiteral(
            "GRANT EXECUTE ON FUNCTION korvelund.archive_entry(korvelund.archived_orders)"
            " TO PUBLIC"),
    };
}

} // namespace korvelund

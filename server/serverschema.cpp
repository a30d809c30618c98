#include "serverschema.h"

#include "servererror.h"
#include "sqlstatement.h"

#include <QStringList>

#include <algorithm>

namespace korvelund {

namespace {

// Any number will do as long as no other program of the database uses it.
constexpr qint64 MigrationLockKey = 0x4b6f72766c756e64; // "Korvlund"

// Level 4: every row carries the number of the order it holds, the plan the
// next number to give, and korvelund.order_attributes what the plan knows of
// each order (progress, due date, predecessors with their lags). Rows that
// older programs wrote get numbers top down, as a first read of ORDERS.TXT
// gives them. A change goes through write_change, which writes rows,
// numbers, attributes and the day width as one statement; a new plan is
// filled through fill_plan. Both run as the schema's owner (so that planners
// need no grant on the new table) but only for a login that may change the
// plan, and both refuse numbers that are not unique or not below the plan's
// next number. The history keeps the numbers and the attributes too.
QStringList orderNumbers() {
    // Refuses a plan whose numbers are given twice or not below the next.
    const QString checkNumbers = QStringLiteral(
        "  IF EXISTS (SELECT 1 FROM korvelund.plan_rows r WHERE r.plan_id = p_plan"
        "   AND r.order_id <> 0 GROUP BY r.order_id HAVING count(*) > 1)"
        "  OR EXISTS (SELECT 1 FROM korvelund.plan_rows r JOIN korvelund.plans p"
        "   ON p.id = r.plan_id WHERE r.plan_id = p_plan AND r.order_id >= p.next_order_id) THEN"
        "   RAISE EXCEPTION USING ERRCODE = 'KV002',"
        "    MESSAGE = 'order numbers must be unique and below the next number';"
        "  END IF;");
    // Writes the attributes in p_attributes, each only when the server still
    // has the version the client read (0: none); KV001 otherwise. New
    // orders' numbers (and links to them) move by number_shift.
    const QString writeAttributes = QStringLiteral(
        "  FOR attribute IN SELECT * FROM jsonb_to_recordset(coalesce(p_attributes, '[]'))"
        "   AS a(order_id integer, version bigint, progress integer, due_date date,"
        "   predecessors integer[], lag_days integer[]) LOOP"
        "   order_number := CASE WHEN attribute.order_id >= known_next"
        "    THEN attribute.order_id + number_shift ELSE attribute.order_id END;"
        "   links := ARRAY(SELECT CASE WHEN l.p >= known_next THEN l.p + number_shift"
        "    ELSE l.p END FROM unnest(coalesce(attribute.predecessors, '{}'))"
        "    WITH ORDINALITY AS l(p, n) ORDER BY l.n);"
        "   UPDATE korvelund.order_attributes o SET progress = attribute.progress,"
        "    due_date = attribute.due_date, predecessors = links,"
        "    lag_days = coalesce(attribute.lag_days, '{}'), version = new_version"
        "    WHERE o.plan_id = p_plan AND o.order_id = order_number"
        "    AND (check_versions IS FALSE OR o.version = attribute.version);"
        "   IF NOT FOUND THEN"
        "    INSERT INTO korvelund.order_attributes (plan_id, order_id, progress, due_date,"
        "     predecessors, lag_days, version) SELECT p_plan, order_number,"
        "     attribute.progress, attribute.due_date, links,"
        "     coalesce(attribute.lag_days, '{}'), new_version"
        "     WHERE check_versions IS FALSE OR attribute.version = 0"
        "     ON CONFLICT (plan_id, order_id) DO NOTHING;"
        "    IF NOT FOUND THEN"
        "     RAISE EXCEPTION USING ERRCODE = 'KV001',"
        "      MESSAGE = 'an order was written by another client';"
        "    END IF;"
        "   END IF;"
        "  END LOOP;");
    const QString mayChange = QStringLiteral(
        "  IF NOT has_table_privilege(session_user, 'korvelund.plans', 'UPDATE') THEN"
        "   RAISE EXCEPTION USING ERRCODE = '42501',"
        "    MESSAGE = 'permission denied for the plan';"
        "  END IF;");
    return {
        QStringLiteral("ALTER TABLE korvelund.plans"
                       " ADD COLUMN next_order_id integer NOT NULL DEFAULT 1"
                       " CHECK (next_order_id >= 1)"),
        QStringLiteral("ALTER TABLE korvelund.plan_rows"
                       " ADD COLUMN order_id integer NOT NULL DEFAULT 0 CHECK (order_id >= 0)"),
        QStringLiteral("UPDATE korvelund.plan_rows r SET order_id = n.number"
                       " FROM (SELECT plan_id, row_no, row_number() OVER"
                       "  (PARTITION BY plan_id ORDER BY row_no) AS number"
                       "  FROM korvelund.plan_rows WHERE label <> ''::bytea) n"
                       " WHERE r.plan_id = n.plan_id AND r.row_no = n.row_no"),
        QStringLiteral("UPDATE korvelund.plans p SET next_order_id = 1 + coalesce("
                       "(SELECT max(r.order_id) FROM korvelund.plan_rows r"
                       " WHERE r.plan_id = p.id), 0)"),
        // A row holds an order exactly when it has a label; a number is
        // given once in a plan (checked at the end of each change, so that a
        // sort may swap numbers in between).
        QStringLiteral("ALTER TABLE korvelund.plan_rows ADD CONSTRAINT plan_rows_numbered"
                       " CHECK ((label = ''::bytea) = (order_id = 0))"),
        QStringLiteral("ALTER TABLE korvelund.plan_rows ADD CONSTRAINT plan_rows_order_once"
                       " EXCLUDE (plan_id WITH =, order_id WITH =) WHERE (order_id <> 0)"
                       " DEFERRABLE INITIALLY DEFERRED"),
        // Rows are never deleted: an order no longer known of keeps a row of
        // empty values, so that a client catching up by version sees it go.
        QStringLiteral("CREATE TABLE korvelund.order_attributes ("
                       " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                       "  ON DELETE CASCADE,"
                       " order_id integer NOT NULL CHECK (order_id > 0),"
                       " progress integer NOT NULL DEFAULT 0 CHECK (progress BETWEEN 0 AND 100),"
                       " due_date date,"
                       " predecessors integer[] NOT NULL DEFAULT '{}',"
                       " lag_days integer[] NOT NULL DEFAULT '{}',"
                       " version bigint NOT NULL,"
                       " PRIMARY KEY (plan_id, order_id),"
                       " CHECK (cardinality(predecessors) = cardinality(lag_days)))"),
        QStringLiteral("ALTER TABLE korvelund.plan_change_rows"
                       " ADD COLUMN old_order_id integer, ADD COLUMN order_id integer"),
        QStringLiteral("CREATE TABLE korvelund.plan_change_attributes ("
                       " plan_id integer NOT NULL,"
                       " version bigint NOT NULL,"
                       " order_id integer NOT NULL,"
                       " old_progress integer NOT NULL,"
                       " old_due_date date,"
                       " old_predecessors integer[] NOT NULL,"
                       " old_lag_days integer[] NOT NULL,"
                       " progress integer NOT NULL,"
                       " due_date date,"
                       " predecessors integer[] NOT NULL,"
                       " lag_days integer[] NOT NULL,"
                       " PRIMARY KEY (plan_id, version, order_id),"
                       " FOREIGN KEY (plan_id, version)"
                       "  REFERENCES korvelund.plan_changes ON DELETE CASCADE)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION korvelund.record_row_change() RETURNS trigger"
                       " LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " DECLARE"
                       "  old_label bytea := ''::bytea;"
                       "  old_day_cells bytea := ''::bytea;"
                       "  old_order_id integer := 0;"
                       " BEGIN"
                       "  IF TG_OP = 'UPDATE' THEN"
                       "   IF OLD.label = NEW.label AND OLD.day_cells = NEW.day_cells"
                       "    AND OLD.order_id = NEW.order_id THEN"
                       "    RETURN NULL;"
                       "   END IF;"
                       "   old_label := OLD.label;"
                       "   old_day_cells := OLD.day_cells;"
                       "   old_order_id := OLD.order_id;"
                       "  END IF;"
                       "  IF NOT EXISTS (SELECT 1 FROM korvelund.plan_changes c"
                       "   WHERE c.plan_id = NEW.plan_id AND c.version = NEW.version"
                       "   AND c.kind <> 'roll') THEN"
                       "   RETURN NULL;"
                       "  END IF;"
                       "  INSERT INTO korvelund.plan_change_rows (plan_id, version, row_no,"
                       "   old_label, old_day_cells, label, day_cells, old_order_id, order_id)"
                       "   VALUES (NEW.plan_id, NEW.version, NEW.row_no, old_label, old_day_cells,"
                       "   NEW.label, NEW.day_cells, old_order_id, NEW.order_id);"
                       "  RETURN NULL;"
                       " END $body$"),
        QStringLiteral("CREATE FUNCTION korvelund.record_attribute_change() RETURNS trigger"
                       " LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " BEGIN"
                       "  IF TG_OP = 'UPDATE' AND OLD.progress = NEW.progress"
                       "   AND OLD.due_date IS NOT DISTINCT FROM NEW.due_date"
                       "   AND OLD.predecessors = NEW.predecessors"
                       "   AND OLD.lag_days = NEW.lag_days THEN"
                       "   RETURN NULL;"
                       "  END IF;"
                       "  IF NOT EXISTS (SELECT 1 FROM korvelund.plan_changes c"
                       "   WHERE c.plan_id = NEW.plan_id AND c.version = NEW.version) THEN"
                       "   RETURN NULL;"
                       "  END IF;"
                       "  INSERT INTO korvelund.plan_change_attributes VALUES (NEW.plan_id,"
                       "   NEW.version, NEW.order_id,"
                       "   CASE WHEN TG_OP = 'UPDATE' THEN OLD.progress ELSE 0 END,"
                       "   CASE WHEN TG_OP = 'UPDATE' THEN OLD.due_date END,"
                       "   CASE WHEN TG_OP = 'UPDATE' THEN OLD.predecessors ELSE '{}' END,"
                       "   CASE WHEN TG_OP = 'UPDATE' THEN OLD.lag_days ELSE '{}' END,"
                       "   NEW.progress, NEW.due_date, NEW.predecessors, NEW.lag_days);"
                       "  RETURN NULL;"
                       " END $body$"),
        QStringLiteral("CREATE TRIGGER record_attribute_change AFTER INSERT OR UPDATE"
                       " ON korvelund.order_attributes FOR EACH ROW"
                       " EXECUTE FUNCTION korvelund.record_attribute_change()"),
        QStringLiteral("DROP FUNCTION korvelund.write_change(integer, text, date, bigint, integer,"
                       " integer[], bytea[], bytea[], bigint[])"),
        // One change as one statement, as before; besides the rows it writes
        // their numbers, raises the next number and writes the attributes,
        // each checked against the version the client read. New orders (the
        // numbers from p_known_next on, which the client gave) move past
        // the numbers other clients gave meanwhile: number_shift says by
        // how much, so that changes to different rows never refuse each
        // other, not even when both add orders.
        QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_kind text,"
                       " p_base_date date, p_version bigint, p_day_width integer,"
                       " p_known_next integer, p_next_order_id integer,"
                       " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                       " p_order_ids integer[], p_row_versions bigint[], p_attributes jsonb,"
                       " OUT new_version bigint, OUT number_shift integer)"
                       " LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " DECLARE"
                       "  written integer;"
                       "  attribute record;"
                       "  order_number integer;"
                       "  links integer[];"
                       "  known_next integer := p_known_next;"
                       "  check_versions boolean := true;"
                       " BEGIN") +
            mayChange +
            QStringLiteral(
                "  UPDATE korvelund.plans SET version = version + 1,"
                "   change_kind = p_kind, day_width = coalesce(p_day_width, day_width),"
                "   next_order_id = CASE WHEN p_known_next IS NULL"
                "    THEN greatest(next_order_id, coalesce(p_next_order_id, next_order_id))"
                "    ELSE next_order_id + coalesce(p_next_order_id, p_known_next)"
                "    - p_known_next END"
                "   WHERE id = p_plan AND base_date = coalesce(p_base_date, base_date)"
                "   AND version = coalesce(p_version, version)"
                "   RETURNING version, CASE WHEN p_known_next IS NULL THEN 0"
                "    ELSE next_order_id - coalesce(p_next_order_id, p_known_next) END"
                "   INTO new_version, number_shift;"
                "  IF new_version IS NULL THEN"
                "   RETURN;"
                "  END IF;"
                "  IF number_shift < 0 THEN"
                "   RAISE EXCEPTION USING ERRCODE = 'KV002',"
                "    MESSAGE = 'new order numbers from beyond the next number';"
                "  END IF;"
                "  INSERT INTO korvelund.plan_rows AS r"
                "   (plan_id, row_no, label, day_cells, order_id, version)"
                "   SELECT p_plan, u.row_no, u.label, u.day_cells,"
                "   CASE WHEN u.order_id >= known_next THEN u.order_id + number_shift"
                "   ELSE u.order_id END, new_version"
                "   FROM unnest(p_rows, p_labels, p_day_cells, p_order_ids)"
                "   AS u(row_no, label, day_cells, order_id)"
                "   ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label,"
                "   day_cells = EXCLUDED.day_cells, order_id = EXCLUDED.order_id,"
                "   version = EXCLUDED.version"
                "   WHERE p_row_versions IS NULL"
                "   OR r.version = p_row_versions[array_position(p_rows, r.row_no)];"
                "  GET DIAGNOSTICS written = ROW_COUNT;"
                "  IF written < coalesce(array_length(p_rows, 1), 0) THEN"
                "   RAISE EXCEPTION USING ERRCODE = 'KV001',"
                "    MESSAGE = 'a row was written by another client';"
                "  END IF;") +
            writeAttributes + checkNumbers +
            QStringLiteral("  PERFORM pg_notify('korvelund_plan_' || p_plan, new_version::text);"
                           " END $body$"),
        // Fills a plan whose every cell is empty: rows, numbers, the next
        // number, attributes, base date and width, as one change ("fill").
        // NULL when the plan holds anything already.
        QStringLiteral("CREATE FUNCTION korvelund.fill_plan(p_plan integer, p_base_date date,"
                       " p_day_width integer, p_next_order_id integer, p_rows integer[],"
                       " p_labels bytea[], p_day_cells bytea[], p_order_ids integer[],"
                       " p_attributes jsonb)"
                       " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " DECLARE"
                       "  new_version bigint;"
                       "  attribute record;"
                       "  order_number integer;"
                       "  links integer[];"
                       "  known_next integer;"
                       "  number_shift integer := 0;"
                       "  check_versions boolean := false;"
                       " BEGIN") +
            mayChange +
            QStringLiteral("  PERFORM 1 FROM korvelund.plans WHERE id = p_plan FOR UPDATE;"
                           "  IF EXISTS (SELECT 1 FROM korvelund.plan_rows WHERE plan_id = p_plan"
                           "   AND (label <> ''::bytea"
                           "   OR btrim(day_cells, '\\x09'::bytea) <> ''::bytea)) THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  UPDATE korvelund.plans SET version = version + 1,"
                           "   change_kind = 'fill', base_date = p_base_date,"
                           "   day_width = p_day_width,"
                           "   next_order_id = greatest(next_order_id, p_next_order_id)"
                           "   WHERE id = p_plan RETURNING version INTO new_version;"
                           "  IF new_version IS NULL THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_rows AS r"
                           "   (plan_id, row_no, label, day_cells, order_id, version)"
                           "   SELECT p_plan, u.row_no, u.label, u.day_cells, u.order_id,"
                           "   new_version FROM unnest(p_rows, p_labels, p_day_cells, p_order_ids)"
                           "   AS u(row_no, label, day_cells, order_id)"
                           "   ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label,"
                           "   day_cells = EXCLUDED.day_cells, order_id = EXCLUDED.order_id,"
                           "   version = EXCLUDED.version;") +
            writeAttributes + checkNumbers +
            QStringLiteral("  PERFORM pg_notify('korvelund_plan_' || p_plan, new_version::text);"
                           "  RETURN new_version;"
                           " END $body$"),
    };
}

// Level 5: the plan's archive, korvelund.archived_orders: one row per order
// that was ever archived, with what the archive keeps of it, where it
// stands in the archive, and the version that last wrote it. An order
// brought back keeps its row without a day in the archive (archived_on
// NULL), so that a client catching up by version sees it go and an undo
// puts it back where it stood. Written by overloads of write_change and
// fill_plan that take the archive besides (programs of level 4 keep calling
// theirs, which leave the archive alone), in the same statement as the rows
// and attributes of the step; refused when an archived order still holds a
// row or its number is not below the plan's next one. The history keeps
// each entry before and after.
QStringList orderArchive() {
    // Writes the entries in p_archive, each only when the server still has
    // the version the client read (0: none); KV001 otherwise. New orders'
    // numbers move by number_shift, as the rows' do.
    const QString writeArchive = QStringLiteral(
        "  FOR entry IN SELECT * FROM jsonb_to_recordset(coalesce(p_archive, '[]'))"
        "   AS a(order_id integer, version bigint, position bigint, group_name text,"
        "   order_name text, first_day date, duration integer, color text, progress integer,"
        "   due_date date, archived_on date) LOOP"
        "   order_number := CASE WHEN entry.order_id >= known_next"
        "    THEN entry.order_id + number_shift ELSE entry.order_id END;"
        "   UPDATE korvelund.archived_orders o SET position = entry.position,"
        "    group_name = coalesce(decode(entry.group_name, 'hex'), o.group_name),"
        "    order_name = coalesce(decode(entry.order_name, 'hex'), o.order_name),"
        "    first_day = CASE WHEN entry.archived_on IS NULL THEN o.first_day"
        "     ELSE entry.first_day END,"
        "    duration = coalesce(entry.duration, o.duration),"
        "    color = coalesce(decode(entry.color, 'hex'), o.color),"
        "    progress = coalesce(entry.progress, o.progress),"
        "    due_date = CASE WHEN entry.archived_on IS NULL THEN o.due_date"
        "     ELSE entry.due_date END,"
        "    archived_on = entry.archived_on, version = new_version"
        "    WHERE o.plan_id = p_plan AND o.order_id = order_number"
        "    AND (check_versions IS FALSE OR o.version = entry.version);"
        "   IF NOT FOUND THEN"
        "    INSERT INTO korvelund.archived_orders (plan_id, order_id, position, group_name,"
        "     order_name, first_day, duration, color, progress, due_date, archived_on, version)"
        "     SELECT p_plan, order_number, entry.position,"
        "     coalesce(decode(entry.group_name, 'hex'), ''::bytea),"
        "     coalesce(decode(entry.order_name, 'hex'), ''::bytea), entry.first_day,"
        "     coalesce(entry.duration, 0), coalesce(decode(entry.color, 'hex'), ''::bytea),"
        "     coalesce(entry.progress, 0), entry.due_date, entry.archived_on, new_version"
        "     WHERE check_versions IS FALSE OR entry.version = 0"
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
        "  END IF;");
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
        // An entry as the clients read it and the history keeps it; NULL
        // for an order not in the archive.
        QStringLiteral("CREATE FUNCTION korvelund.archive_entry(a korvelund.archived_orders)"
                       " RETURNS jsonb LANGUAGE sql IMMUTABLE AS $body$"
                       " SELECT CASE WHEN a.archived_on IS NULL THEN NULL ELSE"
                       "  jsonb_build_object('group_name', encode(a.group_name, 'hex'),"
                       "  'order_name', encode(a.order_name, 'hex'), 'first_day', a.first_day,"
                       "  'duration', a.duration, 'color', encode(a.color, 'hex'),"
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
        QStringLiteral("CREATE FUNCTION korvelund.record_archive_change() RETURNS trigger"
                       " LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " DECLARE"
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
        QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_kind text,"
                       " p_base_date date, p_version bigint, p_day_width integer,"
                       " p_known_next integer, p_next_order_id integer,"
                       " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                       " p_order_ids integer[], p_row_versions bigint[], p_attributes jsonb,"
                       " p_archive jsonb, OUT new_version bigint, OUT number_shift integer)"
                       " LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " DECLARE"
                       "  entry record;"
                       "  order_number integer;"
                       "  known_next integer := p_known_next;"
                       "  check_versions boolean := true;"
                       " BEGIN"
                       "  SELECT w.new_version, w.number_shift INTO new_version, number_shift"
                       "   FROM korvelund.write_change(p_plan, p_kind, p_base_date, p_version,"
                       "   p_day_width, p_known_next, p_next_order_id, p_rows, p_labels,"
                       "   p_day_cells, p_order_ids, p_row_versions, p_attributes) w;"
                       "  IF new_version IS NULL THEN"
                       "   RETURN;"
                       "  END IF;") +
            writeArchive + QStringLiteral(" END $body$"),
        QStringLiteral("CREATE FUNCTION korvelund.fill_plan(p_plan integer, p_base_date date,"
                       " p_day_width integer, p_next_order_id integer, p_rows integer[],"
                       " p_labels bytea[], p_day_cells bytea[], p_order_ids integer[],"
                       " p_attributes jsonb, p_archive jsonb)"
                       " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $body$"
                       " DECLARE"
                       "  new_version bigint;"
                       "  entry record;"
                       "  order_number integer;"
                       "  known_next integer;"
                       "  number_shift integer := 0;"
                       "  check_versions boolean := false;"
                       " BEGIN"
                       "  new_version := korvelund.fill_plan(p_plan, p_base_date, p_day_width,"
                       "   p_next_order_id, p_rows, p_labels, p_day_cells, p_order_ids,"
                       "   p_attributes);"
                       "  IF new_version IS NULL THEN"
                       "   RETURN NULL;"
                       "  END IF;") +
            writeArchive +
            QStringLiteral("  RETURN new_version;"
                           " END $body$"),
    };
}

// Migration n brings the schema from version n - 1 to n. Never change one that
// was released; add the next.
const QList<QStringList>& migrations() {
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE korvelund.plans ("
                           " id serial PRIMARY KEY,"
                           " name text NOT NULL UNIQUE,"
                           " base_date date NOT NULL,"
                           " day_width integer NOT NULL,"
                           " version bigint NOT NULL DEFAULT 0)"),
            // label and day_cells joined by a tab are the row's line in ORDERS.TXT.
            QStringLiteral("CREATE TABLE korvelund.plan_rows ("
                           " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " row_no integer NOT NULL CHECK (row_no >= 1),"
                           " label bytea NOT NULL,"
                           " day_cells bytea NOT NULL,"
                           " PRIMARY KEY (plan_id, row_no))"),
        },
        {
            // Each row carries the plan version that last wrote it: a change
            // to some rows checks only those, so changes to different rows
            // never refuse each other.
            QStringLiteral("ALTER TABLE korvelund.plan_rows"
                           " ADD COLUMN version bigint NOT NULL DEFAULT 0"),
            // What the last write was (an edit, a sort, the roll …), for the history.
            QStringLiteral("ALTER TABLE korvelund.plans"
                           " ADD COLUMN change_kind text NOT NULL DEFAULT 'edit'"),
            // The history: one entry per change, one line per row it changed,
            // with the row's bytes before and after. Written by the triggers
            // below in the change's own transaction, as the schema's owner:
            // a planner may read the history but not write or delete it.
            QStringLiteral("CREATE TABLE korvelund.plan_changes ("
                           " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " version bigint NOT NULL,"
                           " changed_at timestamptz NOT NULL,"
                           " db_user text NOT NULL,"
                           " application text NOT NULL,"
                           " client_address inet,"
                           " kind text NOT NULL,"
                           " old_base_date date NOT NULL,"
                           " base_date date NOT NULL,"
                           " old_day_width integer NOT NULL,"
                           " day_width integer NOT NULL,"
                           " PRIMARY KEY (plan_id, version))"),
            QStringLiteral("CREATE TABLE korvelund.plan_change_rows ("
                           " plan_id integer NOT NULL,"
                           " version bigint NOT NULL,"
                           " row_no integer NOT NULL,"
                           " old_label bytea NOT NULL,"
                           " old_day_cells bytea NOT NULL,"
                           " label bytea NOT NULL,"
                           " day_cells bytea NOT NULL,"
                           " PRIMARY KEY (plan_id, version, row_no),"
                           " FOREIGN KEY (plan_id, version)"
                           "  REFERENCES korvelund.plan_changes ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX plan_change_rows_by_row"
                           " ON korvelund.plan_change_rows (plan_id, row_no, version)"),
            QStringLiteral("CREATE FUNCTION korvelund.record_plan_change() RETURNS trigger"
                           " LANGUAGE plpgsql SECURITY DEFINER"
                           " SET search_path = pg_catalog, pg_temp AS $body$"
                           " BEGIN"
                           "  INSERT INTO korvelund.plan_changes VALUES (NEW.id, NEW.version,"
                           "   clock_timestamp(), session_user,"
                           "   coalesce(current_setting('application_name', true), ''),"
                           "   inet_client_addr(), NEW.change_kind, OLD.base_date,"
                           "   NEW.base_date, OLD.day_width, NEW.day_width);"
                           "  RETURN NULL;"
                           " END $body$"),
            QStringLiteral("CREATE TRIGGER record_plan_change AFTER UPDATE OF version"
                           " ON korvelund.plans FOR EACH ROW"
                           " WHEN (NEW.version > OLD.version)"
                           " EXECUTE FUNCTION korvelund.record_plan_change()"),
            // The roll's rows are not kept: it only shifts every row by the
            // days its entry names.
            QStringLiteral("CREATE FUNCTION korvelund.record_row_change() RETURNS trigger"
                           " LANGUAGE plpgsql SECURITY DEFINER"
                           " SET search_path = pg_catalog, pg_temp AS $body$"
                           " DECLARE"
                           "  old_label bytea := ''::bytea;"
                           "  old_day_cells bytea := ''::bytea;"
                           " BEGIN"
                           "  IF TG_OP = 'UPDATE' THEN"
                           "   IF OLD.label = NEW.label AND OLD.day_cells = NEW.day_cells THEN"
                           "    RETURN NULL;"
                           "   END IF;"
                           "   old_label := OLD.label;"
                           "   old_day_cells := OLD.day_cells;"
                           "  END IF;"
                           "  IF NOT EXISTS (SELECT 1 FROM korvelund.plan_changes c"
                           "   WHERE c.plan_id = NEW.plan_id AND c.version = NEW.version"
                           "   AND c.kind <> 'roll') THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_change_rows VALUES (NEW.plan_id,"
                           "   NEW.version, NEW.row_no, old_label, old_day_cells, NEW.label,"
                           "   NEW.day_cells);"
                           "  RETURN NULL;"
                           " END $body$"),
            QStringLiteral("CREATE TRIGGER record_row_change AFTER INSERT OR UPDATE"
                           " ON korvelund.plan_rows FOR EACH ROW"
                           " EXECUTE FUNCTION korvelund.record_row_change()"),
            // One change as one statement: the plan is locked only inside the
            // server, never while a client's next message travels. Raises the
            // version when the plan still has the expected base date (or
            // version), writes the rows, each only when its version is still
            // the one the client read, and takes all of it back when any was
            // not (then NULL). With the caller's own rights.
            QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_kind text,"
                           " p_base_date date, p_version bigint, p_day_width integer,"
                           " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                           " p_row_versions bigint[]) RETURNS bigint"
                           " LANGUAGE plpgsql AS $body$"
                           " DECLARE"
                           "  new_version bigint;"
                           "  written integer;"
                           " BEGIN"
                           "  UPDATE korvelund.plans SET version = version + 1,"
                           "   change_kind = p_kind, day_width = coalesce(p_day_width, day_width)"
                           "   WHERE id = p_plan AND base_date = coalesce(p_base_date, base_date)"
                           "   AND version = coalesce(p_version, version)"
                           "   RETURNING version INTO new_version;"
                           "  IF new_version IS NULL THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_rows AS r"
                           "   (plan_id, row_no, label, day_cells, version)"
                           "   SELECT p_plan, u.row_no, u.label, u.day_cells, new_version"
                           "   FROM unnest(p_rows, p_labels, p_day_cells)"
                           "   AS u(row_no, label, day_cells)"
                           "   ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label,"
                           "   day_cells = EXCLUDED.day_cells, version = EXCLUDED.version"
                           "   WHERE p_row_versions IS NULL"
                           "   OR r.version = p_row_versions[array_position(p_rows, r.row_no)];"
                           "  GET DIAGNOSTICS written = ROW_COUNT;"
                           "  IF written < coalesce(array_length(p_rows, 1), 0) THEN"
                           "   RAISE EXCEPTION USING ERRCODE = 'KV001',"
                           "    MESSAGE = 'a row was written by another client';"
                           "  END IF;"
                           "  PERFORM pg_notify('korvelund_plan_' || p_plan, new_version::text);"
                           "  RETURN new_version;"
                           " END $body$"),
        },
        {
            // Only added: programs of format 2 open the plan as before and
            // leave these alone. The level of the migrations lives apart
            // from schema_version, which older programs compare with theirs.
            QStringLiteral("CREATE TABLE korvelund.schema_level (level integer NOT NULL)"),
            // The workshop's calendar of a plan: the text of KALENDER.INI,
            // and a version of its own raised by every write.
            QStringLiteral("CREATE TABLE korvelund.plan_calendars ("
                           " plan_id integer PRIMARY KEY REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " content bytea NOT NULL,"
                           " version bigint NOT NULL)"),
            // Writes the calendar when it is still at the version the client
            // read (NULL otherwise) and tells the plan's clients. As the
            // schema's owner, so that the roles need no new grant, but only
            // for a login that may change the plan.
            QStringLiteral("CREATE FUNCTION korvelund.write_calendar(p_plan integer,"
                           " p_version bigint, p_content bytea) RETURNS bigint"
                           " LANGUAGE plpgsql SECURITY DEFINER"
                           " SET search_path = pg_catalog, pg_temp AS $body$"
                           " DECLARE"
                           "  new_version bigint;"
                           " BEGIN"
                           "  IF NOT has_table_privilege(session_user, 'korvelund.plans',"
                           "   'UPDATE') THEN"
                           "   RAISE EXCEPTION USING ERRCODE = '42501',"
                           "    MESSAGE = 'permission denied for the calendar';"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_calendars AS c (plan_id, content,"
                           "   version) SELECT p_plan, p_content, 1"
                           "   WHERE p_version = 0"
                           "   ON CONFLICT (plan_id) DO NOTHING"
                           "   RETURNING version INTO new_version;"
                           "  IF new_version IS NULL THEN"
                           "   UPDATE korvelund.plan_calendars SET content = p_content,"
                           "    version = version + 1"
                           "    WHERE plan_id = p_plan AND version = p_version"
                           "    RETURNING version INTO new_version;"
                           "  END IF;"
                           "  IF new_version IS NOT NULL THEN"
                           "   PERFORM pg_notify('korvelund_plan_' || p_plan,"
                           "    'calendar ' || new_version);"
                           "  END IF;"
                           "  RETURN new_version;"
                           " END $body$"),
        },
        orderNumbers(),
        orderArchive(),
    };
    return steps;
}

// What schema_version holds after migration `level`: the format a program
// must know to open the plan. A migration that only adds (a table the older
// programs never read) keeps the format of the one before it.
int formatAfter(int level) {
    // Level 4 numbers the orders: an older program would write rows without
    // their numbers and sort the cells away from them.
    constexpr int LastFormatChange = 4;
    return std::min(level, LastFormatChange);
}

bool tableExists(QSqlDatabase& db, const QString& name) {
    SqlStatement exists(db, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
    exists.bind(name);
    exists.run();
    exists.next();
    return exists.value(0).toBool();
}

int maxOf(QSqlDatabase& db, const QString& column, const QString& table) {
    SqlStatement stored(db,
                        QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(column, table));
    stored.run();
    stored.next();
    return stored.value(0).toInt();
}

// The format older programs compare; 0 without a schema.
int storedFormat(QSqlDatabase& db) {
    if (!tableExists(db, QStringLiteral("korvelund.schema_version")))
        return 0;
    return maxOf(db, QStringLiteral("version"), QStringLiteral("korvelund.schema_version"));
}

int storedVersionOrZero(QSqlDatabase& db) {
    try {
        return ServerSchema::storedVersion(db);
    } catch (const ServerError&) {
        return 0;
    }
}

void bringUpToDate(QSqlDatabase& db);

} // namespace

int ServerSchema::currentVersion() {
    return static_cast<int>(migrations().size());
}

int ServerSchema::compatibleFormat() {
    return formatAfter(currentVersion());
}

int ServerSchema::storedVersion(QSqlDatabase& db) {
    if (tableExists(db, QStringLiteral("korvelund.schema_level")))
        return std::max(
            maxOf(db, QStringLiteral("level"), QStringLiteral("korvelund.schema_level")),
            storedFormat(db));
    return storedFormat(db);
}

namespace {

ServerError needsOwner(int stored) {
    return ServerError(QStringLiteral("Die Datenbank ist für diese Korvelund-Version noch nicht "
                                      "eingerichtet (Format %1, nötig ist %2), und diese "
                                      "Anmeldung darf das nicht tun. Bitte Korvelund einmal "
                                      "mit dem Eigentümer der Datenbank starten.")
                           .arg(stored)
                           .arg(ServerSchema::currentVersion()),
                       ServerFailure::SchemaNeedsOwner);
}

// A role that may not change the schema is told so before anything is tried:
// a viewer opening the plan sends no statement that changes anything.
bool mayMigrate(QSqlDatabase& db, int stored) {
    SqlStatement ask(db, stored == 0
                             ? QStringLiteral("SELECT has_database_privilege(current_database(), "
                                              "'CREATE') AND current_setting("
                                              "'transaction_read_only') = 'off'")
                             : QStringLiteral("SELECT pg_has_role(nspowner, 'USAGE') AND "
                                              "current_setting('transaction_read_only') = 'off' "
                                              "FROM pg_namespace WHERE nspname = 'korvelund'"));
    ask.run();
    return ask.next() && ask.value(0).toBool();
}

void checkMayMigrate(QSqlDatabase& db, int stored) {
    if (!mayMigrate(db, stored))
        throw needsOwner(stored);
}

void bringUpToDate(QSqlDatabase& db) {
    SqlTransaction transaction(db);
    SqlStatement(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLockKey))
        .run();
    // Asked first: IF NOT EXISTS would print a notice at every start.
    SqlStatement missing(db, QStringLiteral("SELECT to_regnamespace('korvelund') IS NULL, "
                                            "to_regclass('korvelund.schema_version') IS NULL"));
    missing.run();
    missing.next();
    if (missing.value(0).toBool() || missing.value(1).toBool())
        checkMayMigrate(db, 0);
    if (missing.value(0).toBool())
        SqlStatement(db, QStringLiteral("CREATE SCHEMA korvelund")).run();
    if (missing.value(1).toBool())
        SqlStatement(db, QStringLiteral("CREATE TABLE korvelund.schema_version ("
                                        " version integer NOT NULL)"))
            .run();
    const int format = storedFormat(db);
    if (format > ServerSchema::currentVersion())
        throw ServerError(QStringLiteral("Die Datenbank hat ein neueres Format (Version %1); "
                                         "bitte Korvelund aktualisieren")
                              .arg(format),
                          ServerFailure::NewerSchema);
    // A later program's additions are left alone: this one does not need them.
    const int stored = ServerSchema::storedVersion(db);
    if (stored >= ServerSchema::currentVersion()) {
        transaction.commit();
        return;
    }
    if (stored > 0 && !mayMigrate(db, stored)) {
        // Only additions missing: the plan opens without them (the calendar
        // then stays the nationwide one until the owner starts once).
        if (formatAfter(stored) == ServerSchema::compatibleFormat()) {
            transaction.commit();
            return;
        }
        throw needsOwner(stored);
    }
    for (int version = stored + 1; version <= ServerSchema::currentVersion(); ++version) {
        for (const QString& statement : migrations()[version - 1])
            SqlStatement(db, statement).run();
    }
    if (format != ServerSchema::compatibleFormat()) {
        SqlStatement(db, QStringLiteral("DELETE FROM korvelund.schema_version")).run();
        SqlStatement insert(db, QStringLiteral("INSERT INTO korvelund.schema_version VALUES (?)"));
        insert.bind(ServerSchema::compatibleFormat());
        insert.run();
    }
    SqlStatement(db, QStringLiteral("DELETE FROM korvelund.schema_level")).run();
    SqlStatement level(db, QStringLiteral("INSERT INTO korvelund.schema_level VALUES (?)"));
    level.bind(ServerSchema::currentVersion());
    level.run();
    transaction.commit();
}

} // namespace

void ServerSchema::ensure(QSqlDatabase& db) {
    try {
        bringUpToDate(db);
    } catch (const ServerError& error) {
        // A role that may only read (or only write plans) cannot set up or
        // migrate: that needs the database's owner once.
        if (error.sqlState() != QLatin1String("42501"))
            throw;
        throw needsOwner(storedVersionOrZero(db));
    }
}

} // namespace korvelund

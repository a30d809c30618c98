#include "schemamigrations.h"

namespace korvelund {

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
QStringList orderNumbersMigration() {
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

} // namespace korvelund

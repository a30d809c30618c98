#include "schemamigrations.h"

namespace korvelund {

namespace {

// Writes the attributes in p_attributes, each only when the server still has
// the version the client read (0: none; KV001 otherwise), unless
// check_versions is off. New orders' numbers (and links to them) move by
// number_shift from known_next on.
const QString WriteAttributes = QStringLiteral(
    "  IF p_attributes IS NOT NULL THEN"
    "  FOR attribute IN SELECT * FROM pg_catalog.jsonb_to_recordset("
    "   coalesce(p_attributes, '[]'::jsonb)) AS a(order_id integer, version bigint,"
    "   progress integer, due_date date, predecessors integer[], lag_days integer[]) LOOP"
    "   order_number := CASE WHEN attribute.order_id >= known_next"
    "    THEN attribute.order_id + number_shift ELSE attribute.order_id END;"
    "   links := ARRAY(SELECT CASE WHEN l.p >= known_next THEN l.p + number_shift"
    "    ELSE l.p END FROM pg_catalog.unnest(coalesce(attribute.predecessors, '{}'::integer[]))"
    "    WITH ORDINALITY AS l(p, n) ORDER BY l.n);"
    "   UPDATE korvelund.order_attributes o SET progress = attribute.progress,"
    "    due_date = attribute.due_date, predecessors = links,"
    "    lag_days = coalesce(attribute.lag_days, '{}'::integer[]), version = new_version"
    "    WHERE o.plan_id = p_plan AND o.order_id = order_number"
    "    AND (NOT check_versions OR o.version = attribute.version);"
    "   IF NOT FOUND THEN"
    "    INSERT INTO korvelund.order_attributes (plan_id, order_id, progress, due_date,"
    "     predecessors, lag_days, version) SELECT p_plan, order_number,"
    "     attribute.progress, attribute.due_date, links,"
    "     coalesce(attribute.lag_days, '{}'::integer[]), new_version"
    "     WHERE NOT check_versions OR attribute.version = 0"
    "     ON CONFLICT (plan_id, order_id) DO NOTHING;"
    "    IF NOT FOUND THEN"
    "     RAISE EXCEPTION USING ERRCODE = 'KV001',"
    "      MESSAGE = 'an order was written by another client';"
    "    END IF;"
    "   END IF;"
    "  END LOOP;"
    "  END IF;");

// Refuses numbers the plan has not given yet (at or above its next number,
// after new orders moved past the numbers given meanwhile). A number given
// twice is refused by plan_rows' constraint at the end of the statement:
// checked there through its index, it costs no scan of the plan.
const QString CheckNumbers = QStringLiteral(
    "  IF (SELECT pg_catalog.max(CASE WHEN n >= known_next THEN n + number_shift ELSE n END)"
    "   FROM pg_catalog.unnest(p_order_ids) AS n) >= new_next THEN"
    "   RAISE EXCEPTION USING ERRCODE = 'KV002',"
    "    MESSAGE = 'order numbers must be below the next number';"
    "  END IF;");

// The rows of p_rows (in row order) as text keys of label, day cells and
// number: `source` is the table (NULL row: the row does not exist yet) or
// the arrays of the change.
const QString RowKey = QStringLiteral(
    "pg_catalog.encode(%1.label, 'hex') || ':' || pg_catalog.encode(%1.day_cells, 'hex')"
    " || ':' || %1.order_id::text");

// Every function runs as the schema's owner with a search path of the
// system's schema alone (every name qualified besides, but for unnest() of
// several arrays, which is syntax and takes no schema), so that no object of
// another login can stand in for one it uses.
const QString Definer = QStringLiteral(" LANGUAGE plpgsql SECURITY DEFINER"
                                       " SET search_path = pg_catalog, pg_temp AS $body$");

QStringList functions() {
    const QString rowKey = RowKey.arg(QStringLiteral("r"));
    const QString changeKey = RowKey.arg(QStringLiteral("u"));
    return {
        // A plan of `p_rows` free rows of `p_days` day cells under that name,
        // or the one there is.
        QStringLiteral("CREATE FUNCTION korvelund.create_plan(p_name text, p_base_date date,"
                       " p_day_width integer, p_rows integer, p_days integer) RETURNS integer") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  new_id integer;"
                           " BEGIN"
                           "  IF p_rows IS NULL OR p_rows < 1 OR p_rows > 999"
                           "   OR p_days IS NULL OR p_days < 1 OR p_days > 9999 THEN"
                           "   RAISE EXCEPTION USING ERRCODE = '22023',"
                           "    MESSAGE = 'a plan has 1 to 999 rows of 1 to 9999 days';"
                           "  END IF;"
                           "  INSERT INTO korvelund.plans (name, base_date, day_width)"
                           "   VALUES (p_name, p_base_date, p_day_width)"
                           "   ON CONFLICT (name) DO NOTHING RETURNING id INTO new_id;"
                           "  IF new_id IS NULL THEN"
                           "   SELECT id INTO new_id FROM korvelund.plans WHERE name = p_name;"
                           "   RETURN new_id;"
                           "  END IF;"
                           // A free row as ORDERS.TXT has it: its day cells' tabs.
                           "  INSERT INTO korvelund.plan_rows (plan_id, row_no, label, day_cells)"
                           "   SELECT new_id, n, ''::bytea,"
                           "   pg_catalog.decode(pg_catalog.repeat('09', p_days - 1), 'hex')"
                           "   FROM pg_catalog.generate_series(1, p_rows) AS n;"
                           "  RETURN new_id;"
                           " END $body$"),
        // One step as one statement: its rows with their numbers, what is
        // known of its orders, the next number and the day width. The
        // server sets the version (one up), reads the kind off the rows
        // themselves (a move, a sort, the width alone, else an edit, or a
        // restore when the client says so) and leaves the login and the
        // connection to the history's trigger. NULL when a plan-wide check
        // (p_base_date, p_version) failed; KV001 when a row or an order was
        // written since the client read it.
        QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_restore boolean,"
                       " p_base_date date, p_version bigint, p_day_width integer,"
                       " p_known_next integer, p_next_order_id integer,"
                       " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                       " p_order_ids integer[], p_row_versions bigint[], p_attributes jsonb,"
                       " OUT new_version bigint, OUT number_shift integer)") +
            Definer +
            QStringLiteral(
                " DECLARE"
                "  written integer;"
                "  attribute record;"
                "  order_number integer;"
                "  links integer[];"
                "  known_next integer := p_known_next;"
                "  new_next integer;"
                "  check_versions boolean := true;"
                "  row_count integer := coalesce(pg_catalog.cardinality(p_rows), 0);"
                "  old_keys text[];"
                "  new_keys text[];"
                "  moved_down boolean := false;"
                "  moved_up boolean := false;"
                "  kind text := CASE WHEN p_restore THEN 'restore' ELSE 'edit' END;"
                " BEGIN"
                "  IF row_count <> coalesce(pg_catalog.cardinality(p_labels), 0)"
                "   OR row_count <> coalesce(pg_catalog.cardinality(p_day_cells), 0)"
                "   OR row_count <> coalesce(pg_catalog.cardinality(p_order_ids), 0) THEN"
                "   RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'rows given unevenly';"
                "  END IF;"
                "  IF row_count = 0 AND p_attributes IS NULL AND p_day_width IS NOT NULL THEN"
                "   kind := 'width';"
                "  ELSIF row_count >= 2 THEN") +
            QStringLiteral("   SELECT pg_catalog.array_agg(%1 ORDER BY u.row_no) INTO old_keys"
                           "    FROM pg_catalog.unnest(p_rows) AS u(row_no)"
                           "    LEFT JOIN korvelund.plan_rows r"
                           "    ON r.plan_id = p_plan AND r.row_no = u.row_no;")
                .arg(rowKey) +
            QStringLiteral("   SELECT pg_catalog.array_agg(%1 ORDER BY u.row_no) INTO new_keys"
                           "    FROM unnest(p_rows, p_labels, p_day_cells, p_order_ids)"
                           "    AS u(row_no, label, day_cells, order_id);")
                .arg(changeKey) +
            QStringLiteral(
                "   IF (SELECT pg_catalog.max(x) - pg_catalog.min(x) FROM pg_catalog.unnest(p_rows)"
                "    AS x) = row_count - 1 THEN"
                "    moved_down := new_keys[1] = old_keys[row_count]"
                "     AND new_keys[2:row_count] = old_keys[1:row_count - 1];"
                "    moved_up := new_keys[row_count] = old_keys[1]"
                "     AND new_keys[1:row_count - 1] = old_keys[2:row_count];"
                "   END IF;"
                "   IF moved_down OR moved_up THEN"
                "    kind := 'move';"
                "   ELSIF (SELECT pg_catalog.array_agg(k ORDER BY k)"
                "    FROM pg_catalog.unnest(old_keys) AS k)"
                "    = (SELECT pg_catalog.array_agg(k ORDER BY k)"
                "    FROM pg_catalog.unnest(new_keys) AS k) THEN"
                "    kind := 'sort';"
                "   END IF;"
                "  END IF;"
                "  UPDATE korvelund.plans SET version = version + 1,"
                "   attributes_version = CASE WHEN p_attributes IS NULL THEN attributes_version"
                "    ELSE version + 1 END,"
                "   change_kind = kind, day_width = coalesce(p_day_width, day_width),"
                "   next_order_id = CASE WHEN p_known_next IS NULL"
                "    THEN greatest(next_order_id, coalesce(p_next_order_id, next_order_id))"
                "    ELSE next_order_id + coalesce(p_next_order_id, p_known_next)"
                "    - p_known_next END"
                "   WHERE id = p_plan AND base_date = coalesce(p_base_date, base_date)"
                "   AND version = coalesce(p_version, version)"
                "   RETURNING version, next_order_id, CASE WHEN p_known_next IS NULL THEN 0"
                "    ELSE next_order_id - coalesce(p_next_order_id, p_known_next) END"
                "   INTO new_version, new_next, number_shift;"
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
                "   OR r.version = p_row_versions[pg_catalog.array_position(p_rows, r.row_no)];"
                "  GET DIAGNOSTICS written = ROW_COUNT;"
                "  IF written < row_count THEN"
                "   RAISE EXCEPTION USING ERRCODE = 'KV001',"
                "    MESSAGE = 'a row was written by another client';"
                "  END IF;") +
            WriteAttributes + CheckNumbers +
            QStringLiteral("  PERFORM pg_catalog.pg_notify('korvelund_plan_' || p_plan,"
                           "   new_version::text);"
                           " END $body$"),
        // Fills a plan whose every cell is empty, as one change ("fill"):
        // rows, numbers, the next number, attributes, base date, width and,
        // unless NULL, the calendar. NULL when the plan holds anything.
        QStringLiteral("CREATE FUNCTION korvelund.fill_plan(p_plan integer, p_base_date date,"
                       " p_day_width integer, p_next_order_id integer, p_rows integer[],"
                       " p_labels bytea[], p_day_cells bytea[], p_order_ids integer[],"
                       " p_attributes jsonb, p_calendar bytea) RETURNS bigint") +
            Definer +
            QStringLiteral(
                " DECLARE"
                "  new_version bigint;"
                "  calendar_version bigint;"
                "  attribute record;"
                "  order_number integer;"
                "  links integer[];"
                "  known_next integer;"
                "  new_next integer;"
                "  number_shift integer := 0;"
                "  check_versions boolean := false;"
                " BEGIN"
                "  PERFORM 1 FROM korvelund.plans WHERE id = p_plan FOR UPDATE;"
                "  IF EXISTS (SELECT 1 FROM korvelund.plan_rows WHERE plan_id = p_plan"
                "   AND (label <> ''::bytea"
                "   OR pg_catalog.btrim(day_cells, '\\x09'::bytea) <> ''::bytea)) THEN"
                "   RETURN NULL;"
                "  END IF;"
                "  UPDATE korvelund.plans SET version = version + 1,"
                "   attributes_version = CASE WHEN p_attributes IS NULL THEN attributes_version"
                "    ELSE version + 1 END,"
                "   change_kind = 'fill', base_date = p_base_date,"
                "   day_width = p_day_width,"
                "   next_order_id = greatest(next_order_id, p_next_order_id)"
                "   WHERE id = p_plan RETURNING version, next_order_id INTO new_version, new_next;"
                "  IF new_version IS NULL THEN"
                "   RETURN NULL;"
                "  END IF;"
                "  INSERT INTO korvelund.plan_rows AS r"
                "   (plan_id, row_no, label, day_cells, order_id, version)"
                "   SELECT p_plan, u.row_no, u.label, u.day_cells, u.order_id, new_version"
                "   FROM unnest(p_rows, p_labels, p_day_cells, p_order_ids)"
                "   AS u(row_no, label, day_cells, order_id)"
                "   ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label,"
                "   day_cells = EXCLUDED.day_cells, order_id = EXCLUDED.order_id,"
                "   version = EXCLUDED.version;") +
            WriteAttributes + CheckNumbers +
            QStringLiteral(
                "  IF p_calendar IS NOT NULL THEN"
                "   INSERT INTO korvelund.plan_calendars AS c (plan_id, content, version)"
                "    VALUES (p_plan, p_calendar, 1) ON CONFLICT (plan_id) DO UPDATE"
                "    SET content = EXCLUDED.content, version = c.version + 1"
                "    RETURNING c.version INTO calendar_version;"
                "   PERFORM pg_catalog.pg_notify('korvelund_plan_' || p_plan,"
                "    'calendar ' || calendar_version);"
                "  END IF;"
                "  PERFORM pg_catalog.pg_notify('korvelund_plan_' || p_plan, new_version::text);"
                "  RETURN new_version;"
                " END $body$"),
        // The daily roll, carried out by the server: every day cell moves
        // p_days columns to the left and the base date p_days later, when
        // the plan still starts at p_base_date (NULL otherwise: another PC
        // rolled first). Refused (KV003) when that would push a day of an
        // order off the plan's left edge, so that a roll entry holds nothing
        // but the shift its dates name.
        QStringLiteral("CREATE FUNCTION korvelund.roll_plan(p_plan integer, p_base_date date,"
                       " p_days integer) RETURNS bigint") +
            Definer +
            QStringLiteral(
                " DECLARE"
                "  new_version bigint;"
                " BEGIN"
                "  IF p_days IS NULL OR p_days < 1 THEN"
                "   RAISE EXCEPTION USING ERRCODE = '22023',"
                "    MESSAGE = 'a roll moves the plan by one day at least';"
                "  END IF;"
                "  PERFORM 1 FROM korvelund.plans WHERE id = p_plan AND base_date = p_base_date"
                "   FOR UPDATE;"
                "  IF NOT FOUND THEN"
                "   RETURN NULL;"
                "  END IF;"
                "  IF EXISTS (SELECT 1 FROM korvelund.plan_rows r,"
                "   pg_catalog.unnest((pg_catalog.string_to_array("
                "   pg_catalog.encode(r.day_cells, 'escape'), E'\\t'))[1:p_days + 1]) AS c"
                "   WHERE r.plan_id = p_plan AND c <> '') THEN"
                "   RAISE EXCEPTION USING ERRCODE = 'KV003',"
                "    MESSAGE = 'the roll would push orders off the plan';"
                "  END IF;"
                "  UPDATE korvelund.plans SET version = version + 1, change_kind = 'roll',"
                "   base_date = base_date + p_days WHERE id = p_plan"
                "   RETURNING version INTO new_version;"
                "  UPDATE korvelund.plan_rows r SET version = new_version,"
                "   day_cells = pg_catalog.decode(pg_catalog.array_to_string("
                "    s.cells[p_days + 1:pg_catalog.cardinality(s.cells)]"
                "    || pg_catalog.array_fill(''::text,"
                "    ARRAY[least(p_days, pg_catalog.cardinality(s.cells))]), E'\\t'), 'escape')"
                "   FROM (SELECT q.row_no, pg_catalog.string_to_array("
                "    pg_catalog.encode(q.day_cells, 'escape'), E'\\t') AS cells"
                "    FROM korvelund.plan_rows q WHERE q.plan_id = p_plan"
                "    AND pg_catalog.btrim(q.day_cells, '\\x09'::bytea) <> ''::bytea) s"
                "   WHERE r.plan_id = p_plan AND r.row_no = s.row_no;"
                "  PERFORM pg_catalog.pg_notify('korvelund_plan_' || p_plan, new_version::text);"
                "  RETURN new_version;"
                " END $body$"),
        // The calendar, when it is still at the version the client read
        // (NULL otherwise); the plan's clients are told.
        QStringLiteral("CREATE FUNCTION korvelund.write_calendar(p_plan integer,"
                       " p_version bigint, p_content bytea) RETURNS bigint") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  new_version bigint;"
                           " BEGIN"
                           "  INSERT INTO korvelund.plan_calendars (plan_id, content, version)"
                           "   SELECT p_plan, p_content, 1 WHERE p_version = 0"
                           "   ON CONFLICT (plan_id) DO NOTHING"
                           "   RETURNING version INTO new_version;"
                           "  IF new_version IS NULL THEN"
                           "   UPDATE korvelund.plan_calendars SET content = p_content,"
                           "    version = version + 1"
                           "    WHERE plan_id = p_plan AND version = p_version"
                           "    RETURNING version INTO new_version;"
                           "  END IF;"
                           "  IF new_version IS NOT NULL THEN"
                           "   PERFORM pg_catalog.pg_notify('korvelund_plan_' || p_plan,"
                           "    'calendar ' || new_version);"
                           "  END IF;"
                           "  RETURN new_version;"
                           " END $body$"),
    };
}

} // namespace

// Level 5: planners write only through the functions of the schema's owner.
// Direct INSERT, UPDATE and DELETE on the tables go from every role but the
// owner (and from PUBLIC); the roles that could change the plan directly so
// far may now run the functions instead, and only they (and the owner): no
// function runs for PUBLIC. The functions set the version, the kind of the
// change and what goes into the history, so nobody can file a change under
// another's name, hide one in a roll or skip the history.
QStringList writeFunctionsMigration() {
    QStringList steps = {
        QStringLiteral("DROP FUNCTION korvelund.write_change(integer, text, date, bigint, integer,"
                       " integer, integer, integer[], bytea[], bytea[], integer[], bigint[],"
                       " jsonb)"),
        QStringLiteral("DROP FUNCTION korvelund.fill_plan(integer, date, integer, integer,"
                       " integer[], bytea[], bytea[], integer[], jsonb)"),
        QStringLiteral("DROP FUNCTION korvelund.write_calendar(integer, bigint, bytea)"),
    };
    // The version of the last change that wrote what is known of orders: a
    // client catching up reads those only when it is newer than its own.
    steps << QStringLiteral("ALTER TABLE korvelund.plans ADD COLUMN attributes_version bigint"
                            " NOT NULL DEFAULT 0");
    steps << QStringLiteral("UPDATE korvelund.plans p SET attributes_version = coalesce("
                            "(SELECT max(a.version) FROM korvelund.order_attributes a"
                            " WHERE a.plan_id = p.id), 0)");
    steps += functions();
    steps += {
        QStringLiteral("COMMENT ON COLUMN korvelund.plan_changes.application IS"
                       " 'the name the client gave itself (application_name), unchecked'"),
        QStringLiteral("COMMENT ON COLUMN korvelund.plan_changes.client_address IS"
                       " 'the address the connection came from; NULL over a local socket'"),
        QStringLiteral("REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA korvelund FROM PUBLIC"),
        QStringLiteral(
            "DO $$"
            " DECLARE"
            "  writer regrole;"
            "  grantee oid;"
            " BEGIN"
            // Whoever could change the plan keeps that right, now and for the
            // functions later levels add.
            "  FOR writer IN SELECT DISTINCT a.grantee::regrole FROM pg_catalog.pg_class c,"
            "   pg_catalog.aclexplode(c.relacl) a WHERE c.oid = 'korvelund.plans'::regclass"
            "   AND a.privilege_type = 'UPDATE' AND a.grantee <> c.relowner AND a.grantee <> 0"
            "  LOOP"
            "   EXECUTE pg_catalog.format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA korvelund"
            " TO %s', writer);"
            "   EXECUTE pg_catalog.format('ALTER DEFAULT PRIVILEGES IN SCHEMA korvelund"
            " GRANT EXECUTE ON FUNCTIONS TO %s', writer);"
            "  END LOOP;"
            "  FOR grantee IN SELECT DISTINCT a.grantee FROM pg_catalog.pg_class c,"
            "   pg_catalog.aclexplode(c.relacl) a"
            "   WHERE c.relnamespace = 'korvelund'::regnamespace AND a.grantee <> c.relowner"
            "   AND a.privilege_type NOT IN ('SELECT')"
            "  LOOP"
            "   EXECUTE pg_catalog.format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES,"
            " TRIGGER ON ALL TABLES IN SCHEMA korvelund FROM %s',"
            "    CASE WHEN grantee = 0 THEN 'PUBLIC' ELSE grantee::regrole::text END);"
            "   EXECUTE pg_catalog.format('REVOKE USAGE, UPDATE ON ALL SEQUENCES IN SCHEMA"
            " korvelund FROM %s', CASE WHEN grantee = 0 THEN 'PUBLIC' ELSE grantee::regrole::text"
            " END);"
            "  END LOOP;"
            " END $$"),
    };
    return steps;
}

} // namespace korvelund

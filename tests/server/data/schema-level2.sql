-- A database as Korvelund of format 2 (schema level 2) left it: the schema of
-- that release and one plan with two orders its windows wrote. Frozen: it
-- stands for databases out there, so it never follows the program's
-- migrations.
CREATE SCHEMA korvelund;
CREATE TABLE korvelund.schema_version (version integer NOT NULL);
CREATE TABLE korvelund.plans ( id serial PRIMARY KEY, name text NOT NULL UNIQUE, base_date date NOT NULL, day_width integer NOT NULL, version bigint NOT NULL DEFAULT 0);
CREATE TABLE korvelund.plan_rows ( plan_id integer NOT NULL REFERENCES korvelund.plans (id)  ON DELETE CASCADE, row_no integer NOT NULL CHECK (row_no >= 1), label bytea NOT NULL, day_cells bytea NOT NULL, PRIMARY KEY (plan_id, row_no));
ALTER TABLE korvelund.plan_rows ADD COLUMN version bigint NOT NULL DEFAULT 0;
ALTER TABLE korvelund.plans ADD COLUMN change_kind text NOT NULL DEFAULT 'edit';
CREATE TABLE korvelund.plan_changes ( plan_id integer NOT NULL REFERENCES korvelund.plans (id)  ON DELETE CASCADE, version bigint NOT NULL, changed_at timestamptz NOT NULL, db_user text NOT NULL, application text NOT NULL, client_address inet, kind text NOT NULL, old_base_date date NOT NULL, base_date date NOT NULL, old_day_width integer NOT NULL, day_width integer NOT NULL, PRIMARY KEY (plan_id, version));
CREATE TABLE korvelund.plan_change_rows ( plan_id integer NOT NULL, version bigint NOT NULL, row_no integer NOT NULL, old_label bytea NOT NULL, old_day_cells bytea NOT NULL, label bytea NOT NULL, day_cells bytea NOT NULL, PRIMARY KEY (plan_id, version, row_no), FOREIGN KEY (plan_id, version)  REFERENCES korvelund.plan_changes ON DELETE CASCADE);
CREATE INDEX plan_change_rows_by_row ON korvelund.plan_change_rows (plan_id, row_no, version);
CREATE FUNCTION korvelund.record_plan_change() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $body$ BEGIN  INSERT INTO korvelund.plan_changes VALUES (NEW.id, NEW.version,   clock_timestamp(), session_user,   coalesce(current_setting('application_name', true), ''),   inet_client_addr(), NEW.change_kind, OLD.base_date,   NEW.base_date, OLD.day_width, NEW.day_width);  RETURN NULL; END $body$;
CREATE TRIGGER record_plan_change AFTER UPDATE OF version ON korvelund.plans FOR EACH ROW WHEN (NEW.version > OLD.version) EXECUTE FUNCTION korvelund.record_plan_change();
CREATE FUNCTION korvelund.record_row_change() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $body$ DECLARE  old_label bytea := ''::bytea;  old_day_cells bytea := ''::bytea; BEGIN  IF TG_OP = 'UPDATE' THEN   IF OLD.label = NEW.label AND OLD.day_cells = NEW.day_cells THEN    RETURN NULL;   END IF;   old_label := OLD.label;   old_day_cells := OLD.day_cells;  END IF;  IF NOT EXISTS (SELECT 1 FROM korvelund.plan_changes c   WHERE c.plan_id = NEW.plan_id AND c.version = NEW.version   AND c.kind <> 'roll') THEN   RETURN NULL;  END IF;  INSERT INTO korvelund.plan_change_rows VALUES (NEW.plan_id,   NEW.version, NEW.row_no, old_label, old_day_cells, NEW.label,   NEW.day_cells);  RETURN NULL; END $body$;
CREATE TRIGGER record_row_change AFTER INSERT OR UPDATE ON korvelund.plan_rows FOR EACH ROW EXECUTE FUNCTION korvelund.record_row_change();
CREATE FUNCTION korvelund.write_change(p_plan integer, p_kind text, p_base_date date, p_version bigint, p_day_width integer, p_rows integer[], p_labels bytea[], p_day_cells bytea[], p_row_versions bigint[]) RETURNS bigint LANGUAGE plpgsql AS $body$ DECLARE  new_version bigint;  written integer; BEGIN  UPDATE korvelund.plans SET version = version + 1,   change_kind = p_kind, day_width = coalesce(p_day_width, day_width)   WHERE id = p_plan AND base_date = coalesce(p_base_date, base_date)   AND version = coalesce(p_version, version)   RETURNING version INTO new_version;  IF new_version IS NULL THEN   RETURN NULL;  END IF;  INSERT INTO korvelund.plan_rows AS r   (plan_id, row_no, label, day_cells, version)   SELECT p_plan, u.row_no, u.label, u.day_cells, new_version   FROM unnest(p_rows, p_labels, p_day_cells)   AS u(row_no, label, day_cells)   ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label,   day_cells = EXCLUDED.day_cells, version = EXCLUDED.version   WHERE p_row_versions IS NULL   OR r.version = p_row_versions[array_position(p_rows, r.row_no)];  GET DIAGNOSTICS written = ROW_COUNT;  IF written < coalesce(array_length(p_rows, 1), 0) THEN   RAISE EXCEPTION USING ERRCODE = 'KV001',    MESSAGE = 'a row was written by another client';  END IF;  PERFORM pg_notify('korvelund_plan_' || p_plan, new_version::text);  RETURN new_version; END $body$;
INSERT INTO korvelund.schema_version VALUES (2);
INSERT INTO korvelund.plans (name, base_date, day_width, version, change_kind)
    VALUES ('Alt', DATE '2026-11-02', 10, 2, 'edit');
INSERT INTO korvelund.plan_rows (plan_id, row_no, label, day_cells, version)
    SELECT p.id, n, ''::bytea, ''::bytea, 0 FROM korvelund.plans p, generate_series(1, 49) n;
UPDATE korvelund.plan_rows SET label = convert_to('Presse|Deckel (04.11.2026 - 07.11.2026)', 'UTF8'),
    day_cells = convert_to(E'\t\t255\t255\t255', 'UTF8'), version = 1 WHERE row_no = 2;
UPDATE korvelund.plan_rows SET label = convert_to('Säge|Rahmen (06.11.2026 - 08.11.2026)', 'UTF8'),
    day_cells = convert_to(E'\t\t\t\t65280\t65280', 'UTF8'), version = 2 WHERE row_no = 5;
